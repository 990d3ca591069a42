#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch root with dpkg -x and
# checks what a desktop needs of it: every file in its place, the package's dependencies, the
# desktop entry, the AppStream metadata, the MIME type, the manual pages, and that the unpacked
# programs run.
#   scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/out/tallowen_*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
root=$scratch/root
dpkg -x "$deb" "$root"
# Every library the programs load comes from a package the package depends on. The lists are
# read into variables first, so that a command that fails or prints nothing fails the check
# rather than giving a loop nothing to look at.
triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
needed=$(readelf -d "$root/usr/bin/tallowen" "$root/usr/bin/tallowen-cli" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort -u)
libs=0
for lib in $needed; do
  owner=$(dpkg -S "*/$triplet/$lib" 2>/dev/null | head -n1 | cut -d: -f1)
  [[ -n $owner ]] || fail "no package holds $lib"
  [[ $depends == *"$owner "* || $depends == *"$owner," || $depends == *"$owner" ]] || fail "Depends lacks $owner (for $lib)"
  libs=$((libs + 1))
done
# Qt, SQLCipher and the C++ library at the least.
(( libs >= 3 )) || fail "readelf found $libs needed libraries in the programs"
expected=(
  usr/bin/tallowen
  usr/bin/tallowen-cli
  usr/share/applications/org.tallowen.Tallowen.desktop
  usr/share/metainfo/org.tallowen.Tallowen.metainfo.xml
  usr/share/mime/packages/tallowen.xml
  usr/share/icons/hicolor/scalable/apps/tallowen.svg
  usr/share/icons/hicolor/scalable/mimetypes/application-x-tallowen-budget.svg
  usr/share/man/man1/tallowen.1.gz
  usr/share/man/man1/tallowen-cli.1.gz
  usr/share/bash-completion/completions/tallowen-cli
  usr/share/doc/tallowen/LICENSE
  usr/share/doc/tallowen/copyright
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/tallowen.png"
             "usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-tallowen-budget.png")
done
for f in "${expected[@]}"; do
  [[ -s $root/$f ]] || fail "missing: /$f"
done
[[ -x $root/usr/bin/tallowen && -x $root/usr/bin/tallowen-cli ]] || fail "programs are not executable"
for size in 16 48 256; do
  file "$root/usr/share/icons/hicolor/${size}x${size}/apps/tallowen.png" | grep -q "$size x $size" \
    || fail "icon ${size}x${size} has another size"
done

desktop-file-validate "$root/usr/share/applications/org.tallowen.Tallowen.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.tallowen.Tallowen.metainfo.xml"

# The MIME type compiles and claims "*.tlwf".
cp -r "$root/usr/share/mime" "$scratch/mime"
update-mime-database "$scratch/mime"
grep -q 'tlwf' "$scratch/mime/globs2" || fail "the MIME database has no *.tlwf glob"

for page in tallowen tallowen-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man -l $page.1: $warnings"
done
# The command line's manual page carries every command of its --help.
man_text=$(LC_ALL=C MANWIDTH=200 man -E ascii -l "$root/usr/share/man/man1/tallowen-cli.1.gz" 2>/dev/null)
help_text=$(HOME=$scratch XDG_CONFIG_HOME=$scratch/.config "$root/usr/bin/tallowen-cli" --help)
commands=0
while IFS= read -r line; do
  [[ $line =~ ^\ \ ([a-z][a-z-]*(\ [a-z][a-z-]*)?)(\ |$) ]] || continue
  grep -qF -- "${BASH_REMATCH[1]}" <<<"$man_text" || fail "tallowen-cli.1 lacks: ${BASH_REMATCH[1]}"
  commands=$((commands + 1))
done <<<"$help_text"
(( commands >= 10 )) || fail "tallowen-cli --help listed $commands commands"

# The unpacked programs run: the command line answers, and the desktop program started as its
# desktop entry says opens a window and closes with exit status 0 on SIGTERM.
home=$scratch/home
mkdir -p "$home"
HOME=$home XDG_CONFIG_HOME=$home/.config "$root/usr/bin/tallowen-cli" --version | grep -q 1.9.3 \
  || fail "the unpacked tallowen-cli does not run"
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.tallowen.Tallowen.desktop")
program=${exec_line%% *}
[[ $program == tallowen ]] || fail "the desktop entry starts '$program'"
HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" &
pid=$!
for _ in $(seq 1 100); do
  grep -qs '^DB=' "$home/.config/marrowby.ini" && break
  sleep 0.1
done
sleep 0.5
kill -TERM "$pid"
rc=0
wait "$pid" || rc=$?
[[ $rc -eq 0 ]] || fail "the desktop program ended with $rc on SIGTERM"
grep -q '^Width=' "$home/.config/marrowby.ini" || fail "the window did not write its settings on SIGTERM"
echo "check-package: all good"
