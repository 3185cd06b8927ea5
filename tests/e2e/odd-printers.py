#!/usr/bin/env python3
"""Writes demo-server data (--data FILE) whose printer list is long, odd and large: names with line
breaks, control and bidirectional formatting characters, markup, a name of 400 characters, a
duplicate, then numbered printers up to 1,000 records.
   odd-printers.py > printers.json"""
import json
import sys

odd = [
    {"id": "P-1", "name": "一楼彩色打印机"},
    {"id": "P-2", "name": "财务部\n人事部"},
    {"id": "P-3", "name": "Floor 2 \u202egpj.exe"},
    {"id": "P-4", "name": "\u2067שלום\u2069 lobby\tcolor"},
    {"id": "P-5", "name": "<b>markup</b> &amp; \u200fmark"},
    {"id": "P-6", "name": "长名称打印机" + "ABCDEFGHIJ" * 39 + "ABCD"},
    {"id": "P-7", "name": "一楼彩色打印机"},
]
numbered = [{"id": n, "name": f"打印机 {n:04d}"} for n in range(len(odd) + 1, 1001)]
json.dump({"accounts": [{"user": "demo", "password": "demo"}], "domains": ["CORP"],
           "macAddresses": ["*"], "printers": odd + numbered}, sys.stdout, ensure_ascii=False)
