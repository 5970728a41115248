#!/usr/bin/env bash
# The package as a workshop installs it: built by CPack from the build folder, checked by lintian,
# installed with apt-get, used by a new ordinary user in the group dialout (kovactl import, list,
# report, backup, restore into a second station; both windows started offscreen from the installed
# files and quit right after start-up), then removed, the user's station left in place.
#   packaging/ci-install-test.sh          as root, after ./setup.sh built build/
#   BUILD_DIR=dir packaging/ci-install-test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
CI_USER="${CI_USER:-kovaci}"

if [ "$(id -u)" -ne 0 ]; then
    echo "ci-install-test: run as root (it installs a package and creates a user)" >&2
    exit 2
fi

# What goes into the package (already built by ./setup.sh in CI), then CPack alone: the
# "package" target would first build every test and benchmark as well.
cmake --build "$BUILD_DIR" --target KovaAssistant KovaBdeConf kovactl kovactl-full lanesim kovaart \
    kova_man_pages kova_changelog
rm -f "$BUILD_DIR"/kova-assistant_*.deb
(cd "$BUILD_DIR" && cpack -G DEB)
deb="$(ls -t "$BUILD_DIR"/kova-assistant_*.deb | head -n 1)"
echo "== lintian $deb"
lintian --fail-on error "$deb"

echo "== install"
DEBIAN_FRONTEND=noninteractive apt-get install -y "$(realpath "$deb")"
# kovactl hands the commands that draw to kovactl-full, installed beside the program files.
test -x /usr/libexec/kovactl-full

scratch="$(mktemp -d)"
cleanup() {
    userdel --remove "$CI_USER" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
userdel --remove "$CI_USER" 2>/dev/null || true
useradd --create-home --groups dialout --shell /bin/bash "$CI_USER"
home="$(getent passwd "$CI_USER" | cut -d: -f6)"

# A lane stream of three tests, readable by the user.
"$BUILD_DIR/bin/lanesim" --make-stream tests/fixtures/realistic-printdata.txt \
    tests/fixtures/realistic-curvedata.txt > "$scratch/one.stream"
cat "$scratch/one.stream" "$scratch/one.stream" "$scratch/one.stream" > "$scratch/lane.stream"
chmod 755 "$scratch"
chmod 644 "$scratch/lane.stream"

as_user() {
    runuser -u "$CI_USER" -- env -i HOME="$home" USER="$CI_USER" PATH=/usr/bin:/bin \
        LANG=C.UTF-8 XDG_RUNTIME_DIR="$scratch/runtime-$CI_USER" bash -euo pipefail -c "$1"
}
mkdir -p "$scratch/runtime-$CI_USER"
chown "$CI_USER" "$scratch/runtime-$CI_USER"
chmod 700 "$scratch/runtime-$CI_USER"

echo "== as $CI_USER"
as_user "
cd ~
id -nG | tr ' ' '\n' | grep -qx dialout
for p in KovaAssistant KovaBdeConf kovactl lanesim; do \$p --version; \$p --help > /dev/null; done
kovactl import '$scratch/lane.stream'
test -f ~/.local/share/kova-assistant/station/kovadb/kovadb.sqlite
test ! -e ~/kovadb
kovactl list | tee list-1.txt
test \"\$(wc -l < list-1.txt)\" -eq 3
kovactl report 1 --kind numeric --pdf report.pdf
head -c 5 report.pdf | grep -q '%PDF-'
kovactl --help > help.txt
grep -q '^  report ' help.txt
kovactl backup station.kovabackup
mkdir second
kovactl --workdir second restore station.kovabackup
kovactl --workdir second list > list-2.txt
diff list-1.txt list-2.txt
QT_QPA_PLATFORM=offscreen timeout 120 KovaAssistant --quit-after-start
QT_QPA_PLATFORM=offscreen timeout 120 KovaAssistant --station ~/second --quit-after-start
QT_QPA_PLATFORM=offscreen timeout 120 KovaBdeConf --quit-after-start
"

echo "== remove"
DEBIAN_FRONTEND=noninteractive apt-get remove -y kova-assistant
test ! -e /usr/bin/KovaAssistant
test ! -e /usr/libexec/kovactl-full
test ! -e /usr/share/kova-assistant
test -f "$home/.local/share/kova-assistant/station/kovadb/kovadb.sqlite"
test -f "$home/second/kovadb/kovadb.sqlite"
echo "ci-install-test: passed"
