#!/usr/bin/env bash
# Builds the two Debian packages twice, in two folders, the way
# scripts/package.sh does (packaging/build-deb.sh), and checks
#  - that both builds give the same bytes (sha256);
#  - the control fields: versions, pixanto depends on pixanto-cli of the same
#    version, both recommend a Chinese font, and what apt would pull for
#    pixanto-cli (its Depends and their Depends and Recommends) holds no Qt
#    package, while pixanto's does;
#  - the hardening of both programs (readelf): stack protector, fortified
#    functions, BIND_NOW, RELRO, no .comment section, no Qt in pixanto-cli;
#  - that every file a full install puts down is in one of the packages;
#  - lintian, where it is installed (packaging/lintian-check.sh);
# then installs pixanto-cli alone with apt-get, runs it and reads its man
# page, installs pixanto, checks the files of each, removes both and checks
# that nothing is left. Needs root, dpkg, apt and cpack; exits 77 (skipped)
# otherwise.   deb_test.sh SOURCE_DIR VERSION
set -uo pipefail
src=$1
version=$2
skip() { echo "skipped: $*"; exit 77; }
[[ $(id -u) -eq 0 ]] || skip "needs root"
for tool in dpkg dpkg-deb dpkg-buildflags apt-get apt-cache cpack readelf; do
  command -v "$tool" >/dev/null || skip "needs $tool"
done
for p in pixanto pixanto-cli; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    skip "a $p package is installed on this machine already"
  fi
done

work=$(mktemp -d)
installed=()
cleanup() {
  local p
  for p in pixanto pixanto-cli; do
    [[ " ${installed[*]} " == *" $p "* ]] && dpkg -r "$p" >/dev/null 2>&1
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
apt_get() { apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }
# apt-get install of a package file, as the README does, once a simulation
# shows that it brings nothing else (the test downloads nothing).
apt_install() {
  local news
  news=$(apt_get install --simulate --no-install-recommends "$1" 2>&1 | grep '^Inst ' | awk '{ print $2 }')
  [[ $news == "$2" ]] || fail "apt-get install $1 would also install: $(grep -v "^$2\$" <<<"$news" | tr '\n' ' ')"
  apt_get install --no-install-recommends "$1" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install $1 failed"; }
}

# Two builds of the same sources in folders of different names and depths;
# the second compiles everything itself (no compiler cache), so that the
# comparison is of two real compilations.
bash "$src/packaging/build-deb.sh" "$work/a/build" "$work/a/out" >"$work/a.log" 2>&1 ||
  { cat "$work/a.log"; fail "build a failed"; }
env -u CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DISABLE=1 \
  bash "$src/packaging/build-deb.sh" "$work/b/second/build" "$work/b/out" >"$work/b.log" 2>&1 ||
  { cat "$work/b.log"; fail "build b failed"; }
cli=$work/a/out/pixanto-cli_${version}_amd64.deb
gui=$work/a/out/pixanto_${version}_amd64.deb
[[ -f $cli && -f $gui ]] || fail "no pixanto-cli and pixanto packages (made: $(ls "$work/a/out"))"
[[ $(ls "$work/a/out") == "$(ls "$work/b/out")" ]] || fail "the two builds made different files"
for deb in "$work"/a/out/*.deb; do
  name=$(basename "$deb")
  sum_a=$(sha256sum <"$deb")
  sum_b=$(sha256sum <"$work/b/out/$name")
  [[ $sum_a == "$sum_b" ]] || fail "$name differs between two builds of one commit"
done
echo "ok: two builds give the same packages"

# Control fields.
field() { dpkg-deb -f "$1" "$2"; }
fonts="fonts-arphic-uming | fonts-wqy-zenhei | fonts-noto-cjk"
[[ $(field "$cli" Recommends) == "$fonts" ]] || fail "$cli: Recommends $(field "$cli" Recommends)"
# The windows also take Qt's own texts in Chinese.
[[ $(field "$gui" Recommends) == "$fonts, qt6-translations-l10n" ]] ||
  fail "$gui: Recommends $(field "$gui" Recommends)"
for deb in "$cli" "$gui"; do
  [[ $(field "$deb" Version) == "$version" ]] || fail "$deb: version is not $version"
  [[ $(field "$deb" Source) == pixanto ]] || fail "$deb: Source is not pixanto"
done
[[ $(field "$cli" Package) == pixanto-cli && $(field "$gui" Package) == pixanto ]] || fail "package names"
cli_depends=$(field "$cli" Depends)
gui_depends=$(field "$gui" Depends)
[[ $cli_depends == *libfreetype6* && $cli_depends == *libpng16-16* && $cli_depends != *qt* ]] ||
  fail "pixanto-cli Depends do not come from its libraries: $cli_depends"
[[ $gui_depends == "pixanto-cli (= $version), "* && $gui_depends == *libqt6widgets6* ]] ||
  fail "pixanto Depends: $gui_depends"
for font in fonts-arphic-uming fonts-wqy-zenhei fonts-noto-cjk; do
  apt-cache show "$font" >/dev/null 2>&1 || fail "apt knows no package $font"
done
# What apt-get install would pull: the closure of the Depends, with the
# Recommends a default install takes.
closure() {
  local names
  names=$(sed -e 's/([^)]*)//g' -e 's/|/,/g' -e 's/,/\n/g' <<<"$1" | tr -d ' ' | grep -v '^pixanto')
  # shellcheck disable=SC2086
  apt-cache depends --recurse --no-suggests --no-conflicts --no-breaks --no-replaces --no-enhances \
    $names 2>/dev/null | grep -v '^ ' | sort -u
}
cli_pulls=$(closure "$cli_depends, $(field "$cli" Recommends)")
gui_pulls=$(closure "$gui_depends, $(field "$gui" Recommends)")
grep -q '^libqt6widgets6$' <<<"$gui_pulls" || fail "apt's closure of pixanto's Depends lacks Qt (no apt lists?)"
qt=$(grep -i -E '^(lib)?qt|qt6' <<<"$cli_pulls")
[[ -z $qt ]] || fail "pixanto-cli pulls Qt packages: $qt"
echo "ok: pixanto-cli pulls $(wc -l <<<"$cli_pulls") packages, none of Qt"

# Hardening and stripping of the programs.
for deb in "$cli" "$gui"; do
  dpkg-deb -x "$deb" "$work/root"
done
for program in pixanto-cli pixanto; do
  elf=$work/root/usr/bin/$program
  dynamic=$(readelf -d -W "$elf")
  symbols=$(readelf --dyn-syms -W "$elf")
  grep -q -E '\(BIND_NOW\)|\(FLAGS_1\).* NOW' <<<"$dynamic" || fail "$program: no BIND_NOW"
  readelf -l -W "$elf" | grep -q GNU_RELRO || fail "$program: no RELRO segment"
  grep -q ' UND __stack_chk_fail' <<<"$symbols" || fail "$program: no stack protector"
  grep -E ' UND __[a-z0-9_]+_chk' <<<"$symbols" | grep -q -v __stack_chk_fail ||
    fail "$program: no fortified functions"
  readelf -S -W "$elf" | grep -q -F ' .comment ' && fail "$program: has a .comment section"
  readelf -S -W "$elf" | grep -q -F ' .debug_' && fail "$program: is not stripped"
done
grep -q 'NEEDED.*libQt' <<<"$(readelf -d -W "$work/root/usr/bin/pixanto-cli")" && fail "pixanto-cli links Qt"
echo "ok: both programs are hardened and stripped"

# Every installed file is in a package.
DESTDIR=$work/all cmake --install "$work/a/build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
(cd "$work/all" && find . ! -type d | sort) >"$work/installed.txt"
(dpkg-deb -c "$cli"; dpkg-deb -c "$gui") | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/packaged.txt"
missing=$(comm -23 "$work/installed.txt" "$work/packaged.txt")
[[ -z $missing ]] || fail "installed but in no package: $missing"

if command -v lintian >/dev/null; then
  bash "$src/packaging/lintian-check.sh" "$cli" "$gui" || fail "lintian"
else
  echo "note: lintian is not installed; bash scripts/package.sh --lintian checks with it"
fi

# pixanto-cli alone, as the README installs it.
cli_files=(/usr/bin/pixanto-cli /usr/share/man/man1/pixanto-cli.1.gz
           /usr/share/bash-completion/completions/pixanto-cli
           /usr/share/doc/pixanto-cli/copyright /usr/share/doc/pixanto-cli/changelog.gz)
gui_files=(/usr/bin/pixanto /usr/share/man/man1/pixanto.1.gz /usr/share/applications/pixanto.desktop
           /usr/share/icons/hicolor/scalable/apps/pixanto.svg /usr/share/metainfo/org.example.pixanto.metainfo.xml
           /usr/share/doc/pixanto/copyright /usr/share/doc/pixanto/changelog.gz)
for size in 16 32 48 64 128 256; do
  gui_files+=("/usr/share/icons/hicolor/${size}x${size}/apps/pixanto.png")
done
apt_install "$cli" pixanto-cli
installed+=(pixanto-cli)
for f in "${cli_files[@]}"; do [[ -f $f ]] || fail "$f not installed"; done
for f in "${gui_files[@]}"; do [[ -e $f ]] && fail "$f comes with pixanto-cli"; done
out=$(/usr/bin/pixanto-cli --version) || fail "pixanto-cli --version failed"
[[ $out == "pixanto-cli $version" ]] || fail "pixanto-cli --version said '$out'"
page=$(MANPAGER=cat MANWIDTH=80 man pixanto-cli 2>/dev/null) || fail "man pixanto-cli failed"
[[ $page == *"EXIT STATUS"* && $page == *"Pixanto $version"* ]] || fail "man pixanto-cli shows no page"
[[ $page == *fonts-arphic-uming* ]] || fail "man pixanto-cli does not name a Chinese font"

apt_install "$gui" pixanto
installed+=(pixanto)
for f in "${gui_files[@]}"; do [[ -f $f ]] || fail "$f not installed"; done
out=$(QT_QPA_PLATFORM=offscreen /usr/bin/pixanto --version) || fail "pixanto --version failed"
[[ $out == *"$version"* ]] || fail "pixanto --version said '$out'"
page=$(MANPAGER=cat MANWIDTH=80 man pixanto 2>/dev/null) || fail "man pixanto failed"
[[ $page == *"Pixanto $version"* ]] || fail "man pixanto shows no page"
mapfile -t files < <(dpkg -L pixanto pixanto-cli)

# pixanto needs pixanto-cli: dpkg keeps it while pixanto is there.
dpkg -r pixanto-cli >"$work/dpkg.log" 2>&1 && fail "pixanto-cli was removed from under pixanto"
for p in pixanto pixanto-cli; do
  dpkg -r "$p" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r $p failed"; }
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)
  [[ -z $status || $status == *not-installed* ]] || fail "dpkg still knows $p: $status"
done
installed=()
for f in "${files[@]}"; do
  [[ -d $f ]] && continue
  [[ -e $f || -L $f ]] && fail "$f is left behind"
done
for d in /usr/share/doc/pixanto /usr/share/doc/pixanto-cli; do
  [[ -e $d ]] && fail "$d is left behind"
done
echo "ok: installed, ran and removed pixanto-cli and pixanto $version"
