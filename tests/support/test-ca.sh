# shellcheck shell=bash
# trust_test_ca FOLDER: makes a throwaway CA and its certificates in FOLDER (scripts/make-test-ca.sh)
# and makes that CA the only authority in the system's CA bundle, the file libcurl reads, by
# binding it over the bundle. Only in a private mount namespace (scripts/in-private-root.sh), so
# the machine's trust store never changes.
trust_test_ca() {
    [[ ${VANTORIX_PRIVATE_ROOT:-} == inside ]] || {
        echo "trust_test_ca: only inside a private root" >&2
        return 1
    }
    bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/make-test-ca.sh" "$1" >/dev/null
    mount --bind "$1/ca.pem" /etc/ssl/certs/ca-certificates.crt
}
