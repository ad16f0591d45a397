#!/usr/bin/env bash
# The nginx that the tests and the load benchmarks put beside or in front of shrine-server:
# writes DIR/nginx.conf for 127.0.0.1:PORT with CERT_DIR's certificate (a server data
# folder), serving a fixed JSON reply of the server's size class at /static and, given
# instance ports, spreading /api/ over them.
#   tests/support/nginx-conf.sh DIR PORT CERT_DIR WORKERS [INSTANCE_PORT...]
set -euo pipefail

dir=$1 port=$2 certs=$3 workers=$4
shift 4
upstream="" proxy=""
if (($# > 0)); then
  upstream="  upstream shrine {"$'\n'
  for instance in "$@"; do upstream+="    server 127.0.0.1:$instance;"$'\n'; done
  upstream+="    keepalive 256;"$'\n'"  }"
  proxy="    location /api/ {
      proxy_pass https://shrine;
      proxy_http_version 1.1;
      proxy_set_header Connection \"\";
      proxy_ssl_verify on;
      proxy_ssl_trusted_certificate $certs/ca.pem;
      proxy_ssl_name localhost;
      proxy_ssl_session_reuse on;
    }"
fi
mkdir -p "$dir"
cat >"$dir/nginx.conf" <<CONF
worker_processes $workers;
daemon off;
pid $dir/nginx.pid;
error_log $dir/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $dir/body;
  proxy_temp_path $dir/proxy;
  fastcgi_temp_path $dir/fastcgi;
  uwsgi_temp_path $dir/uwsgi;
  scgi_temp_path $dir/scgi;
  keepalive_requests 1000000;
$upstream
  server {
    listen 127.0.0.1:$port ssl;
    ssl_certificate $certs/server.pem;
    ssl_certificate_key $certs/server-key.pem;
    ssl_protocols TLSv1.2 TLSv1.3;
    location /static {
      default_type application/json;
      return 200 '{"code":0,"args":{"omikujiPoint":99999,"version":"0.0.0","mainteFlg":false}}';
    }
$proxy
  }
}
CONF
