#!/usr/bin/env bash
# Makes the Debian package from the build, installs it, runs the installed
# pixanto-cli and man page, removes it and checks that nothing is left.
# Needs root and dpkg; exits 77 (skipped) otherwise.   deb_test.sh BUILD_DIR VERSION
set -uo pipefail
build_dir=$1
version=$2
skip() { echo "skipped: $*"; exit 77; }
[[ $(id -u) -eq 0 ]] || skip "needs root"
command -v dpkg >/dev/null && command -v cpack >/dev/null || skip "needs dpkg and cpack"
if dpkg-query -W -f='${Status}' pixanto 2>/dev/null | grep -q 'ok installed'; then
  skip "a pixanto package is installed on this machine already"
fi

work=$(mktemp -d)
installed=0
cleanup() {
  ((installed)) && dpkg -r pixanto >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build_dir" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$work/pixanto_${version}_amd64.deb
[[ -f $deb ]] || fail "no $deb (made: $(ls "$work"))"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* && $depends == *libfreetype6* ]] ||
  fail "Depends do not come from the linked libraries: $depends"

dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i failed"; }
installed=1
mapfile -t files < <(dpkg -L pixanto)
for f in /usr/bin/pixanto /usr/bin/pixanto-cli /usr/share/man/man1/pixanto-cli.1.gz \
         /usr/share/man/man1/pixanto.1.gz /usr/share/bash-completion/completions/pixanto-cli \
         /usr/share/applications/pixanto.desktop /usr/share/icons/hicolor/scalable/apps/pixanto.svg \
         /usr/share/doc/pixanto/copyright; do
  [[ -f $f ]] || fail "$f not installed"
done
out=$(/usr/bin/pixanto-cli --version) || fail "pixanto-cli --version failed"
[[ $out == "pixanto-cli $version" ]] || fail "pixanto-cli --version said '$out'"
page=$(MANPAGER=cat MANWIDTH=80 man pixanto-cli 2>/dev/null) || fail "man pixanto-cli failed"
[[ $page == *"EXIT STATUS"* && $page == *"Pixanto $version"* ]] || fail "man pixanto-cli shows no page"

dpkg -r pixanto >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r failed"; }
installed=0
status=$(dpkg-query -W -f='${Status}' pixanto 2>/dev/null)
[[ -z $status || $status == *not-installed* ]] || fail "dpkg still knows the package: $status"
for f in "${files[@]}"; do
  [[ -d $f ]] && continue
  [[ -e $f || -L $f ]] && fail "$f is left behind"
done
for d in /usr/share/doc/pixanto; do
  [[ -e $d ]] && fail "$d is left behind"
done
echo "ok: installed, ran and removed pixanto $version"
