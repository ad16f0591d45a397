#!/usr/bin/env python3
"""Creates players over the API for the load test and prints two of them as shell
variables. Usage: make_players.py PORT CA_FILE COUNT"""
import http.client
import json
import ssl
import sys
import urllib.parse

port, ca_file, count = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
context = ssl.create_default_context(cafile=ca_file)
connection = http.client.HTTPSConnection("127.0.0.1", port, context=context)


def post(path, fields):
    body = urllib.parse.urlencode(fields)
    connection.request("POST", "/api/" + path, body,
                       {"Content-Type": "application/x-www-form-urlencoded"})
    reply = json.loads(connection.getresponse().read())
    if reply["code"] != 0:
        sys.exit(f"{path} answered code {reply['code']}")
    return reply["args"]


players = []
for i in range(count):
    token = post("login/registerLoginToken", {"version": "1.0.0"})["loginToken"]
    user = post("login/createUser", {"loginToken": token, "version": "1.0.0", "name": f"負荷{i}"})
    session = post("login/authentication",
                   {"loginToken": token, "userId": user["userId"], "version": "1.0.0"})
    player = {"userId": user["userId"], "loginToken": token,
              "sessionToken": session["sessionToken"], "version": "1.0.0"}
    post("game/record", dict(player, record=str((i * 7919) % 10000)))
    players.append(player)

auth = players[0]
print("AUTH_BODY='" + urllib.parse.urlencode(
    {"loginToken": auth["loginToken"], "userId": auth["userId"], "version": "1.0.0"}) + "'")
print("SESSION_BODY='" + urllib.parse.urlencode(players[1]) + "'")
print("PLAYER_ID='" + players[1]["userId"] + "'")
