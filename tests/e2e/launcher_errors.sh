#!/usr/bin/env bash
# The launcher refuses what it cannot run with a message and exit status 2,
# and answers --help and --version on standard output with status 0.
set -u
launcher=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'key NOSUCHKEY\n' > "$work/bad.keys"
printf 'key SPACE\n\0key A\n' > "$work/nul.keys"
failures=0
expect_refusal() {  # expected message, arguments...
  local message=$1; shift
  "$launcher" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [ $status -ne 2 ] || ! grep -qF -- "$message" "$work/err"; then
    echo "FAIL: tarquell $* gave status $status and: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
}
expect_refusal "unknown option --bogus" --headless --bogus
expect_refusal "cannot read the key script" --headless --keys "$work/missing.keys"
expect_refusal "line 1: unknown key \"NOSUCHKEY\"" --headless --keys "$work/bad.keys"
expect_refusal "--keys needs --headless" --keys "$work/bad.keys"
expect_refusal "it holds a NUL byte" --headless --keys "$work/nul.keys"
expect_refusal "--transcript needs a file" --headless --transcript
expect_refusal "--stats needs a file" --headless --stats
expect_refusal "--stats needs --headless" --stats "$work/stats.txt"
expect_refusal "cannot change to the game directory $work/nowhere: No such file or directory" --headless \
  --chdir "$work/nowhere"
# A game directory without the data set: the title shows its error line, and
# standard error says what was looked for and where.
mkdir -p "$work/empty"
printf 'key Q\n' > "$work/quit.keys"
"$launcher" --headless --keys "$work/quit.keys" --chdir "$work/empty" >"$work/out" 2>"$work/err"
if ! grep -qF "cannot read the configuration file DATA1/main.cfg in $work/empty, the game directory --chdir names" \
  "$work/err" || grep -qF "name that folder with --chdir" "$work/err"; then
  echo "FAIL: a game directory without DATA1 said: $(cat "$work/err")"
  failures=$((failures + 1))
fi
# Started there without --chdir, the advice names --chdir.
(cd "$work/empty" && "$launcher" --headless --keys "$work/quit.keys" >"$work/out" 2>"$work/err")
if ! grep -qF "in $work/empty: start the game in the folder that holds its data set (DATA1 for the demo), or name that folder with --chdir" "$work/err"; then
  echo "FAIL: a start in a folder without DATA1 said: $(cat "$work/err")"
  failures=$((failures + 1))
fi
# A configuration named on the command line is read from where the shell
# named it, not from the game directory.
(cd "$work" && "$launcher" --headless --keys "$work/quit.keys" --chdir "$work/empty" missing.cfg >"$work/out" 2>"$work/err")
if ! grep -qF "cannot read the configuration file $work/missing.cfg" "$work/err"; then
  echo "FAIL: a configuration named from $work said: $(cat "$work/err")"
  failures=$((failures + 1))
fi
# Without a display there is no window to play in: the run ends at once.
timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$launcher" --chdir "$work/empty" \
  >"$work/out" 2>"$work/err"
status=$?
if [ $status -eq 0 ] || [ $status -eq 124 ] || ! grep -qF "no display to open the window on" "$work/err"; then
  echo "FAIL: a run without a display gave status $status and: $(cat "$work/err")"
  failures=$((failures + 1))
fi
# A display that is named but cannot be reached is named in the message.
timeout 60 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97 "$launcher" --chdir "$work/empty" \
  >"$work/out" 2>"$work/err"
status=$?
if [ $status -eq 0 ] || [ $status -eq 124 ] || ! grep -qF "DISPLAY=:97" "$work/err"; then
  echo "FAIL: a run with an unreachable display gave status $status and: $(cat "$work/err")"
  failures=$((failures + 1))
fi
# A key script is read as every file is: a regular file, and not past the cap.
expect_refusal "Not a regular file" --headless --keys /dev/zero
expect_refusal "Not a regular file" --headless --keys "$work"
truncate -s 300M "$work/huge.keys"
expect_refusal "File too large" --headless --keys "$work/huge.keys"
rm -f "$work/huge.keys"
# A transcript or screenshot that cannot be made fails the run, said.
mkfifo "$work/fifo"
mkdir -p "$work/game"
printf 'key ESCAPE
' > "$work/quit.keys"
expect_failure() {  # expected message, arguments...
  local message=$1; shift
  "$launcher" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [ $status -eq 0 ] || ! grep -qF -- "$message" "$work/err"; then
    echo "FAIL: tarquell $* gave status $status and: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
}
expect_failure "cannot create the transcript $work/nowhere/run.txt" --headless --chdir "$work/game" \
  --keys "$work/quit.keys" --transcript "$work/nowhere/run.txt"
expect_failure "cannot create the screenshot $work/nowhere/run.txt" --headless --chdir "$work/game" \
  --keys "$work/quit.keys" --screenshot "$work/nowhere/run.txt"
# A directory or a pipe is refused before the engine starts.
for target in "$work" "$work/fifo"; do
  expect_refusal "will not write the transcript $target" --headless --chdir "$work/game" --keys "$work/quit.keys" \
    --transcript "$target"
  expect_refusal "will not write the screenshot $target" --headless --chdir "$work/game" --keys "$work/quit.keys" \
    --screenshot "$target"
done
expect_answer() {  # option, expected first line of standard output
  "$launcher" "$1" >"$work/out" 2>"$work/err"
  local status=$?
  if [ $status -ne 0 ] || [ "$(head -n 1 "$work/out")" != "$2" ] || [ -s "$work/err" ]; then
    echo "FAIL: tarquell $1 gave status $status and: $(cat "$work/out" "$work/err")"
    failures=$((failures + 1))
  fi
}
expect_answer --help "usage: tarquell [--headless] [--keys FILE] [--transcript FILE] [--screenshot FILE.png]"
expect_answer --version "Tarquell Engine v2.0"
[ $failures -eq 0 ] && echo "launcher errors: ok"
exit $failures
