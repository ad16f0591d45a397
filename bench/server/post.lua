-- wrk script: one form POST, the body taken from SHRINE_BODY.
wrk.method = "POST"
wrk.body = os.getenv("SHRINE_BODY") or ""
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
