#!/usr/bin/env python3
"""Players for the scaling benchmark, over the API.
  scaling_players.py make PORT CA_FILE COUNT DIR
      makes COUNT players; writes DIR/auth.txt (login bodies of the first half) and
      DIR/session.txt (session bodies of the second half) and DIR/ids.txt (their ids)
  scaling_players.py check PORT CA_FILE DIR PRIZE_ID PRICE GRANTED
      every session player's points plus what its units cost must be what it was granted;
      prints the units applied for"""
import sys
import urllib.parse

from api_players import client, new_player, ranked_session


def make(port, ca_file, count, folder):
    post = client(port, ca_file)
    auth, session, ids = [], [], []
    for i in range(int(count)):
        login = new_player(post, f"規模{i}")
        if i % 2 == 0:
            auth.append(urllib.parse.urlencode(login))
            continue
        session.append(urllib.parse.urlencode(ranked_session(post, login, i)))
        ids.append(login["userId"])
    for name, lines in (("auth", auth), ("session", session), ("ids", ids)):
        with open(f"{folder}/{name}.txt", "w") as out:
            out.write("\n".join(lines) + "\n")


def check(port, ca_file, folder, prize_id, price, granted):
    post = client(port, ca_file)
    units = 0
    with open(f"{folder}/session.txt") as lines:
        for line in lines:
            player = dict(urllib.parse.parse_qsl(line.strip()))
            listed = post("prize/list", player)
            mine = [p["unit"] for p in listed["prizeList"] if p["prizeId"] == int(prize_id)]
            spent = (mine[0] if mine else 0) * int(price)
            if listed["omikujiPoint"] + spent != int(granted):
                sys.exit(f"points check failed for {player['userId']}: "
                         f"{listed['omikujiPoint']} left, {spent} spent, {granted} granted")
            units += mine[0] if mine else 0
    print(units)


if __name__ == "__main__":
    {"make": make, "check": check}[sys.argv[1]](*sys.argv[2:])
