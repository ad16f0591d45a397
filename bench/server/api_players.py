"""What the benchmarks' player scripts share: a client of the server's API and the making of
players the way the game makes them."""
import http.client
import json
import ssl
import sys
import urllib.parse


def client(port, ca_file):
    """A function that POSTs a form to /api/PATH and returns the reply's args; any code but
    success ends the script."""
    context = ssl.create_default_context(cafile=ca_file)
    connection = http.client.HTTPSConnection("127.0.0.1", int(port), context=context)

    def post(path, fields):
        connection.request("POST", "/api/" + path, urllib.parse.urlencode(fields),
                           {"Content-Type": "application/x-www-form-urlencoded"})
        reply = json.loads(connection.getresponse().read())
        if reply["code"] != 0:
            sys.exit(f"{path} answered code {reply['code']}")
        return reply["args"]
    return post


def new_player(post, name):
    """A new account; returns its login form."""
    token = post("login/registerLoginToken", {"version": "1.0.0"})["loginToken"]
    user = post("login/createUser", {"loginToken": token, "version": "1.0.0", "name": name})
    return {"loginToken": token, "userId": user["userId"], "version": "1.0.0"}


def ranked_session(post, login, i):
    """Logs the player in and gives it the i-th record (spread over the ranking, below the
    records' cap); returns its session form."""
    player = dict(login, sessionToken=post("login/authentication", login)["sessionToken"])
    post("game/record", dict(player, record=str((i * 7919) % 10000)))
    return player
