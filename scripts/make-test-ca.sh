#!/usr/bin/env bash
# Makes a throwaway certificate authority and server certificates signed by it, for trying the
# demo print server over https and for the tests. Nothing here is fit for a real print server.
#   scripts/make-test-ca.sh <folder>
# In the folder (made if missing):
#   ca.pem                  the authority's certificate: trust it to accept the certificates below
#   server.pem, server.key  for 127.0.0.1 and localhost, valid for 30 days
#   wrong-name.pem/.key     signed by the authority, but for print.invalid only
#   expired.pem/.key        for 127.0.0.1 and localhost, expired since 2020
#   self-signed.pem/.key    for 127.0.0.1 and localhost, signed by nobody but itself
# Try it:
#   vantorix-demo-server --port 8443 --tls-cert <folder>/server.pem --tls-key <folder>/server.key
# and trust <folder>/ca.pem as docs/administration.md says, then type https://127.0.0.1:8443.
set -euo pipefail

[[ $# == 1 ]] || { echo "usage: $0 <folder>" >&2; exit 2; }
out=$1
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

new_key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null; }

server_extensions=(-addext "subjectAltName=IP:127.0.0.1,DNS:localhost" -addext "basicConstraints=critical,CA:FALSE"
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=serverAuth")

new_key "$out/ca.key"
openssl req -x509 -new -key "$out/ca.key" -subj "/CN=Vantorix throwaway test CA" -days 30 \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -out "$out/ca.pem"

# request <name>: a key, and a signing request in the scratch folder.
request() {
    new_key "$out/$1.key"
    openssl req -new -key "$out/$1.key" -subj "/CN=$1" -out "$scratch/$1.csr"
}

# openssl ca signs with any start and end date (x509 -req counts days from now only).
mkdir "$scratch/db"
: >"$scratch/db/index.txt"
cat >"$scratch/ca.cnf" <<CNF
[ca]
default_ca = test
[test]
database = $scratch/db/index.txt
new_certs_dir = $scratch/db
serial = $scratch/db/serial
default_md = sha256
policy = any
copy_extensions = none
unique_subject = no
[any]
commonName = supplied
[server]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = \$ENV::NAMES
CNF
openssl rand -hex 16 >"$scratch/db/serial"

# sign <name> <subject alternative names> <openssl ca date options...>
sign() {
    local name=$1 alt=$2
    shift 2
    request "$name"
    NAMES=$alt openssl ca -batch -notext -config "$scratch/ca.cnf" -extensions server \
        -cert "$out/ca.pem" -keyfile "$out/ca.key" -in "$scratch/$name.csr" \
        -out "$out/$name.pem" "$@" 2>/dev/null
}
sign server "IP:127.0.0.1,DNS:localhost" -days 30
sign wrong-name "DNS:print.invalid" -days 30
sign expired "IP:127.0.0.1,DNS:localhost" -startdate 20200101000000Z -enddate 20200102000000Z

new_key "$out/self-signed.key"
openssl req -x509 -new -key "$out/self-signed.key" -subj "/CN=127.0.0.1" -days 30 \
    "${server_extensions[@]}" -out "$out/self-signed.pem"

chmod 600 "$out"/*.key
echo "made a throwaway CA and server certificates in $out"
