#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into OUT/<target>/: the realistic car test of
tests/fixtures as texts and as the byte stream the lane sends for it (made by lanesim), and the
files the assistant reads as a new installation and a typical station write them.

usage: make-seeds.py LANESIM OUT
"""
import os
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
SEPARATOR = b"\n==CURVES==\n"  # fuzz/fuzzsupport.cpp, DecodeInputSeparator


def read(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    lanesim, out = sys.argv[1], sys.argv[2]
    printdata = read("realistic-printdata.txt")
    curvedata = read("realistic-curvedata.txt")

    # Decoding and reports: one options byte (fuzz/fuzzsupport.h, DecodeOptions), the two texts.
    options = (0x03, 0x00, 0x01, 0x0B, 0x4F, 0xB3, 0x23)
    for byte in options:
        seed = bytes([byte]) + printdata + SEPARATOR + curvedata
        write(os.path.join(out, "decode"), "realistic-%02x" % byte, seed)
    # Reports: first a byte choosing the report (fuzz/fuzz_reports.cpp), each one at least once.
    for page in range(6):
        for byte in options[page % 3::3]:
            seed = bytes([page, byte]) + printdata + SEPARATOR + curvedata
            write(os.path.join(out, "reports"), "realistic-%d-%02x" % (page, byte), seed)
    write(os.path.join(out, "decode"), "printdata-only", b"\x03" + printdata)

    # The receiver: the chunk sizes (fuzz/fuzz_receiver.cpp), then the lane's stream.
    stream = subprocess.run([lanesim, "--make-stream", os.path.join(FIXTURES, "realistic-printdata.txt"),
                             os.path.join(FIXTURES, "realistic-curvedata.txt")],
                            check=True, stdout=subprocess.PIPE).stdout
    receiver = os.path.join(out, "receiver")
    write(receiver, "whole-polls", b"\x00" + stream)
    write(receiver, "small-chunks", b"\x03\x00\x06\x3f" + stream)
    write(receiver, "two-tests", b"\x02\x10\xfa" + stream + stream)
    write(receiver, "noise-first", b"\x01\x1f" + bytes(range(256)) + stream)

    # The files: a choice byte (fuzz/fuzz_files.cpp), then the content.
    files = os.path.join(out, "files")
    for name, fields in (("settings-new", (1, 1, 1, 5, 1, 1, 1, 2)),
                         ("settings-station", (2, 2, 3, 1, 3, 4, 2, 4))):
        write(files, name, b"\x00" + struct.pack("<8i", *fields))
    company = b""
    for line in (b"Autohaus M\xfcller GmbH", b"Hauptstra\xdfe 12", b"12345 Musterstadt",
                 b"Tel. 0123 / 45678", b"", b"", b"", b""):
        company += line.ljust(51, b"\0")
    company = company.ljust(7968, b"\0")
    write(files, "company", b"\x01" + company)
    write(files, "engine-conf", b"\x02" + b"""[ALIAS kovadb]
PATH=.\\kovadb
DEFAULT DRIVER=PARADOX

[ALIAS station]
DEFAULT DRIVER=POSTGRESQL
HOST=db.lane.local
PORT=5432
DATABASE NAME=kova
USER NAME=lane1
SERVICE=

; the share of the office
[DRIVER PARADOX]
NET DIR=C:\\Windows\\Temp

[DRIVE C]
PATH=/srv/lane/c
""")


if __name__ == "__main__":
    main()
