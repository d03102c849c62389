#!/usr/bin/env bash
# Checks an installed copy of the program in a scratch root:
#   scripts/check-install.sh BUILD_DIR   installs the built tree (cmake --install, DESTDIR) and checks it
#   scripts/check-install.sh --deb FILE  unpacks the Debian package (dpkg -x) and checks it, and its control data
# The checks: every file in its place, desktop-file-validate on the desktop
# entry, appstreamcli validate --no-net on the metadata, the installed sample
# builder making a data folder in a scratch home with the intraday programs
# installed beside it, and nothing written into the installed tree meanwhile.
set -euo pipefail
cd "$(dirname "$0")/.."
app_id=org.tovek.Tovek
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
fail() { echo "check-install: $*" >&2; exit 1; }

if [ "${1:-}" = "--deb" ]; then
  deb="${2:?usage: $0 --deb FILE}"
  dpkg-deb -x "$deb" "$root"
  dpkg-deb -e "$deb" "$scratch/control"
  # No maintainer script: installing and removing the package touches no
  # home folder, and removing it leaves every data folder as it was.
  extra=$(find "$scratch/control" -type f ! -name control ! -name md5sums ! -name shlibs ! -name triggers -printf '%f ')
  [ -z "$extra" ] || fail "the package has maintainer scripts: $extra"
  depends=$(dpkg-deb -f "$deb" Depends)
  for need in fonts-noto-cjk qt6-translations-l10n libqt6widgets6 libsqlite3-0 libcurl4; do
    grep -q "$need" <<<"$depends" || fail "the package does not depend on $need: $depends"
  done
  echo "check-install: package $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version), Depends: $depends"
else
  build="${1:?usage: $0 BUILD_DIR | --deb FILE}"
  # Stripped, so that the installed programs differ from those of the build
  # tree and the sample check below shows which ones were found.
  DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >"$scratch/install.log" ||
    { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
fi
usr="$root/usr"

# The files.
files=(
  bin/tovek bin/tovek_sample_data bin/tovek_fill libexec/tovek/dtl_3 libexec/tovek/dtl_4
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in 16 22 24 32 48 64 128 256; do files+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
for f in "${files[@]}"; do [ -s "$usr/$f" ] || fail "missing: /usr/$f"; done
for f in bin/tovek bin/tovek_sample_data bin/tovek_fill libexec/tovek/dtl_3 libexec/tovek/dtl_4; do
  [ -x "$usr/$f" ] || fail "not executable: /usr/$f"
done
for size in 16 22 24 32 48 64 128 256; do
  got=$(file -b "$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" 2>/dev/null || true)
  [ -z "$got" ] || grep -q "$size x $size" <<<"$got" || fail "the ${size}x${size} icon is $got"
done
if find "$root" -path "$root/usr" -prune -o -print | grep -v "^$root\$" | grep -q .; then
  fail "files outside /usr: $(find "$root" -path "$root/usr" -prune -o -print | grep -v "^$root\$" | head -5)"
fi

# The validators.
desktop-file-validate "$usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml"
grep -qx "Exec=tovek" "$usr/share/applications/$app_id.desktop" || fail "the desktop entry does not start tovek"

# The installed sample builder finds the intraday programs installed with it
# (not those of a build tree) and copies them into the data folder; nothing
# is written into the installed tree.
before=$(cd "$root" && find . -printf '%p %s %T@\n' | sort | sha256sum)
home="$scratch/home"
mkdir -p "$home"
(cd "$home" && HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  "$usr/bin/tovek_sample_data" --out "$home/sample" --shares 2 --days 25 --quiet)
for p in dtl_3 dtl_4; do
  cmp -s "$home/sample/tovek/prg/$p" "$usr/libexec/tovek/$p" ||
    fail "the sample's prg/$p is not the installed program"
done
after=$(cd "$root" && find . -printf '%p %s %T@\n' | sort | sha256sum)
[ "$before" = "$after" ] || fail "something was written into the installed tree"
echo "check-install: the installed copy in $([ "${1:-}" = "--deb" ] && echo "the package" || echo "$1") is complete and valid"
