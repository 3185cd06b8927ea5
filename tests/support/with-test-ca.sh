#!/usr/bin/env bash
# Runs a command in a private root (scripts/in-private-root.sh) where a throwaway CA is the only
# authority in the system's CA bundle (trust_test_ca); its certificates are in the folder named by
# VANTORIX_TEST_CERTS. Skips (exit code 77) where no private mount namespace can be made.
#   tests/support/with-test-ca.sh <command> [argument...]
set -euo pipefail

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
if [[ ${VANTORIX_PRIVATE_ROOT:-} != inside ]]; then
    skip() {
        echo "SKIPPED: $*"
        exit 77
    }
    [[ $(id -u) == 0 ]] || skip "needs root for a private mount namespace over the CA bundle"
    command -v openssl >/dev/null || skip "openssl is not installed (scripts/setup.sh installs it)"
    [[ -f /etc/ssl/certs/ca-certificates.crt ]] || skip "no system CA bundle to stand in for"
    unshare -m --propagation private true 2>/dev/null || skip "no private mount namespace here"
    [[ -d /mnt ]] || skip "no /mnt to build the test's root on"
    exec "$here/../../scripts/in-private-root.sh" bash "$here/with-test-ca.sh" "$@"
fi

# shellcheck source=tests/support/test-ca.sh
source "$here/test-ca.sh"
certificates=$(mktemp -d)
trap 'rm -rf "$certificates"' EXIT
trust_test_ca "$certificates"
status=0
VANTORIX_TEST_CERTS=$certificates "$@" || status=$?
exit "$status"
