#!/usr/bin/env python3
"""Adds COUNT ranked players straight into a stopped or running server's SQLite database,
for benchmarks that need more players than the API makes in reasonable time. Their records
spread over the ranking as the API-made players' do. Usage: rank_players.py DB_FILE COUNT"""
import sqlite3
import sys
import time

db_file, count = sys.argv[1], int(sys.argv[2])
now = int(time.time())
db = sqlite3.connect(db_file, timeout=30)
with db:
    db.executemany(
        "INSERT INTO accounts (id, name, login_hash, created_at, best, best_at) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        ((f"rank-{i}", f"順位{i}", f"rank-login-{i}", now, (i * 7919) % 10000, now)
         for i in range(count)))
db.close()
