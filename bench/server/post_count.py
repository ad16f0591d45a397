#!/usr/bin/env python3
"""POSTs one form COUNT times, one after the other on one new TLS connection, and exits
when the last reply is in: a count of requests that wrk, which runs for a duration, cannot
give. Usage: post_count.py PORT CA_FILE PATH BODY COUNT"""
import http.client
import ssl
import sys

port, ca_file, path, body, count = sys.argv[1:6]
context = ssl.create_default_context(cafile=ca_file)
connection = http.client.HTTPSConnection("127.0.0.1", int(port), context=context)
headers = {"Content-Type": "application/x-www-form-urlencoded"}
for _ in range(int(count)):
    connection.request("POST", "/api/" + path, body, headers)
    reply = connection.getresponse()
    reply.read()
    if reply.status != 200:
        sys.exit(f"{path} answered HTTP {reply.status}")
