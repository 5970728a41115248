#!/usr/bin/env python3
"""Reads a CSV file as a spreadsheet would (Python's csv module, UTF-8) and prints its records as
one JSON array of arrays; exits 1 when the file is not well-formed CSV or not UTF-8.

    readcsv.py FILE
"""
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    try:
        records = list(csv.reader(f, strict=True))
    except csv.Error as error:
        print(error, file=sys.stderr)
        sys.exit(1)
print(json.dumps(records))
