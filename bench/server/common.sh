# What the server load scripts share, sourced by them: the nginx they measure beside
# shrine-server, and one wrk run read into numbers.

# write_nginx_conf DIR PORT CERT_DIR WORKERS [INSTANCE_PORT...]
# nginx on 127.0.0.1:PORT with CERT_DIR's certificate: a fixed JSON reply of the same size
# class as the server's at /static, and with instance ports, /api/ spread over them.
write_nginx_conf() {
  local dir=$1 port=$2 certs=$3 workers=$4
  shift 4
  local upstream="" proxy="" instance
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
}

# wrk_summary CPUS THREADS CONNECTIONS SECONDS LUA_SCRIPT URL
# One wrk run pinned to CPUS; prints "requests/s avg p50 p99". The Lua script reads its
# bodies from the environment the caller sets.
wrk_summary() {
  local cpus=$1 threads=$2 connections=$3 seconds=$4 script=$5 url=$6 out
  out=$(taskset -c "$cpus" wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency -s "$script" "$url")
  if grep -q "Non-2xx" <<<"$out"; then echo "$(basename "$0"): $url had non-2xx replies" >&2; fi
  echo "$(awk '/Requests\/sec/ {print $2}' <<<"$out")" \
    "$(awk '$1 == "Latency" {print $2; exit}' <<<"$out")" \
    "$(awk '$1 == "50%" {print $2}' <<<"$out")" \
    "$(awk '$1 == "99%" {print $2}' <<<"$out")"
}
