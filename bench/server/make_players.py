#!/usr/bin/env python3
"""Creates players over the API for the load test and prints two of them as shell
variables. Usage: make_players.py PORT CA_FILE COUNT"""
import sys
import urllib.parse

from api_players import client, new_player, ranked_session

port, ca_file, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
post = client(port, ca_file)
logins = [new_player(post, f"負荷{i}") for i in range(count)]
sessions = [ranked_session(post, login, i) for i, login in enumerate(logins)]

print("AUTH_BODY='" + urllib.parse.urlencode(logins[0]) + "'")
print("SESSION_BODY='" + urllib.parse.urlencode(sessions[1]) + "'")
print("PLAYER_ID='" + sessions[1]["userId"] + "'")
