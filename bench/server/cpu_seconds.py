#!/usr/bin/env python3
"""CPU seconds (user + system) used so far by the given processes and all their descendants,
from /proc, including descendants that have ended (PostgreSQL's backends of connections
that closed). Usage: cpu_seconds.py PID..."""
import os
import sys

ticks = os.sysconf("SC_CLK_TCK")


def used(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        # utime, stime, and cutime, cstime: those of children that ended and were waited for
        total = sum(int(field) for field in fields[11:15]) / ticks
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as children:
                total += sum(used(child) for child in children.read().split())
        return total
    except FileNotFoundError:
        return 0.0  # it ended meanwhile


print(f"{sum(used(pid) for pid in sys.argv[1:]):.2f}")
