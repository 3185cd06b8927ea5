#!/usr/bin/env python3
"""Writes the seed corpora under corpus/<target>/: small inputs of the kinds the client meets,
made with Python's json and plistlib. Run from this folder; the settings and endpoint map seeds
also take the test fixtures as they are."""
import json
import os
import plistlib
import shutil

FIXTURES = os.path.join("..", "tests", "fixtures")


def write(target, name, data):
    folder = os.path.join("corpus", target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def copy(name, target, as_name):
    os.makedirs(os.path.join("corpus", target), exist_ok=True)
    shutil.copy(os.path.join(FIXTURES, name), os.path.join("corpus", target, as_name))


def dumps(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


# Replies of the print server.
write("fuzz_reply", "accepted", dumps({"code": "01", "directDeviceList": [
    {"id": 7, "name": "财务部打印机"}, {"id": "p2", "name": "HP-3F-Color"}]}))
write("fuzz_reply", "accepted-mixed-list", dumps({"code": "01", "directDeviceList": [
    1, {"id": "a", "name": "A"}, "x", None, [], {"id": 2}]}))
write("fuzz_reply", "accepted-no-list", dumps({"code": "01"}))
write("fuzz_reply", "refused", dumps({"code": "02", "err": "用户名或密码错误"}))
write("fuzz_reply", "refused-numeric", dumps({"code": 1, "err": {"reason": [1.5, True]}}))
write("fuzz_reply", "top-level-array", dumps([{"code": "01"}]))
write("fuzz_reply", "nested", "[" * 40 + "]" * 40)

# Settings files.
for name in ("settings-xml.plist", "settings-binary.plist"):
    copy(name, "fuzz_settings_file", name)
write("fuzz_settings_file", "hidden-server-ip.plist", plistlib.dumps({"vantorix": {
    "ServerIP_Mode": "3", "ServerIp": "print.example.test", "AuthMode": "Mac地址",
    "UserName": "", "select_printer_name": "刷卡输出", "SelectedPrinter": "FLUSHCARD_OUTPUT"}}))
write("fuzz_settings_file", "kinds-binary.plist", plistlib.dumps({"vantorix": {
    "ServerIp": 8080, "UserName": ["张三"], "PassWord": b"\x00\x01",
    "AuthMode": "用户名密码", "ServerIP_Mode": "1"}}, fmt=plistlib.FMT_BINARY))
write("fuzz_settings_file", "no-settings.plist", plistlib.dumps({"OtherTool": {"Count": 3}}))
# Files another tool wrote, and files the parser cannot take safely, which the save writes over.
write("fuzz_settings_file", "numbers-of-another-tool.plist", plistlib.dumps({"vantorix": {
    "ServerIP_Mode": 3, "ServerIp": "192.0.2.10", "SelectedPrinter": 12345678901234567890}}))
write("fuzz_settings_file", "deep-xml.plist",
      '<?xml version="1.0"?><plist version="1.0"><dict><key>OtherTool</key>'
      + "<array>" * 200 + "</array>" * 200 + "</dict></plist>")
for name in ("plist-nul-in-text.plist", "plist-nul-in-key.plist", "plist-shared-blowup.plist"):
    copy(name, "fuzz_settings_file", name)

# Endpoint maps.
copy("endpoint-map-binary.plist", "fuzz_endpoint_map", "binary.plist")
write("fuzz_endpoint_map", "all-four.plist", plistlib.dumps({
    "authbyuserpwd": "/print/login", "authByDomainUser": "/print/domain",
    "authByMac": "/print/mac", "authByIP": "/print/ip"}))
write("fuzz_endpoint_map", "not-texts.plist", plistlib.dumps({
    "authByMac": 3, "authByIP": {"path": "/ip"}, "authbyuserpwd": ["/a", "/b"]}))

# Stored password texts.
vectors = json.load(open(os.path.join(FIXTURES, "cipher-vectors.json")))["vectors"]
for index, vector in enumerate(vectors):
    if vector["key"] == "RjevhhXkmilkzg":
        write("fuzz_password_text", "vector-%d" % index, vector["cipherHex"])
write("fuzz_password_text", "upper-case", "B0F29A4882BBF26371531CFC11602631")
write("fuzz_password_text", "lenient-pairs", " 1-f+0x3g0 b0f29a4882bbf26371531cfc1160263")
write("fuzz_password_text", "wide-characters", "b0f29a4882bbf26371531cfc116026打印")

# Print job attribute texts.
write("fuzz_attribute_data", "orientation",
      "com.apple.print.preset.Orientation..n.=2 copies=1 PageSize=A4")
write("fuzz_attribute_data", "no-orientation", "job-name=季度报表 sides=two-sided-long-edge")
write("fuzz_attribute_data", "odd-tokens", "=x a== b=c=d  com.apple.print.preset.Orientation..n.=")

# Query values.
write("fuzz_url_encoding", "password", "打印123")
write("fuzz_url_encoding", "reserved", "p@ss w0rd&x=1/?#%+")
write("fuzz_url_encoding", "unreserved", "Alice_01-2.3~")
write("fuzz_url_encoding", "nul", b"before\x00after")

# A typed server address, a NUL, and an endpoint map value.
write("fuzz_request_url", "plain", b"192.0.2.10\x00/alt/ip")
write("fuzz_request_url", "port-in-value", b"print.example.test:8080\x00:8080/x")
write("fuzz_request_url", "user-in-value", b"[::1]:19803\x00@127.0.0.2:19803/x")
write("fuzz_request_url", "scheme-and-relative", b" HTTP://Print-1.example.test/ \x00relative")
write("fuzz_request_url", "query-and-fragment", b"10.0.0.1:65535\x00/a?b=c#d")
