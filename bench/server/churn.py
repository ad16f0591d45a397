#!/usr/bin/env python3
"""Improves one player's record RATE times a second until stopped (SIGTERM), then prints how
many improvements it made. Usage: churn.py PORT CA_FILE RATE LOGIN_FORM"""
import signal
import sys
import time
import urllib.parse

from api_players import client

port, ca_file, rate, login = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
post = client(port, ca_file)
form = dict(urllib.parse.parse_qsl(login))
player = dict(form, sessionToken=post("login/authentication", form)["sessionToken"])
made = 0


def stop(*_):
    print(made)
    sys.exit(0)


signal.signal(signal.SIGTERM, stop)
start = time.monotonic()
while True:
    made += 1
    post("game/record", dict(player, record=str(made)))
    pause = start + made / rate - time.monotonic()
    if pause > 0:
        time.sleep(pause)
