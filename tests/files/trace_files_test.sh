#!/usr/bin/env bash
# scripts/trace-files over tiny programs of its own, each making one call: a write outside
# the writable folders, a file of the shared folder named by a path (absolute, relative,
# or through the folder by a descriptor of its parent), a recovery file changed by a path
# (as a QFile::remove or a QSaveFile of it would) rather than by its plain name relative
# to its folder's descriptor, as the recovery store does: each fails it, naming the call.
# The same folders used soundly (writes inside, the shared folder opened by its path and
# its files named by a plain name relative to its descriptor, the recovery files written,
# renamed and removed through their folder's descriptor) pass.
#   trace_files_test.sh <compiler> (given the plants as C)
set -euo pipefail
cc=${1:-cc}
tracer=$(cd "$(dirname "$0")/../.." && pwd)/scripts/trace-files
work=$(mktemp -d "${TMPDIR:-/tmp}/trace_files_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "trace_files_test: $*" >&2; exit 1; }
mkdir -p "$work/home" "$work/elsewhere" "$work/share/bws"
cd "$work"

# name|rule options|body, run in $work; expected to pass when the name starts with ok_.
cases=(
  'ok_writes_home|--writable home|close(open("home/a", O_WRONLY | O_CREAT, 0600)); rename("home/a", "home/b"); unlink("home/b");'
  'write_outside|--writable home|close(open("elsewhere/a", O_WRONLY | O_CREAT, 0600));'
  'write_through_link|--writable home|symlink("../elsewhere", "home/away"); close(open("home/away/a", O_WRONLY | O_CREAT, 0600));'
  'chmod_outside|--writable home|chmod("elsewhere", 0700);'
  'rename_out_of_home|--writable home|close(open("home/a", O_WRONLY | O_CREAT, 0600)); rename("home/a", "elsewhere/a");'
  'ok_shared_by_descriptor|--shared */bws|int d = open("share/bws", O_RDONLY | O_DIRECTORY); close(openat(d, "a", O_WRONLY | O_CREAT | O_NOFOLLOW, 0600)); unlinkat(d, "a", 0);'
  'shared_unlink_by_path|--shared */bws|close(open("share/bws/a", O_WRONLY | O_CREAT, 0600)); syscall(SYS_unlinkat, AT_FDCWD, "share/bws/a", 0);'
  'shared_absolute_path|--shared */bws|char p[4096]; getcwd(p, 4000); strcat(p, "/share/bws/a"); struct stat s; stat(p, &s);'
  'shared_through_parent|--shared */bws|int d = open("share", O_RDONLY | O_DIRECTORY); close(openat(d, "bws/a", O_WRONLY | O_CREAT, 0600));'
  'shared_read_by_path|--shared */bws|char p[4096]; getcwd(p, 4000); strcat(p, "/share/bws/Event.bws"); close(openat(AT_FDCWD, p, O_RDONLY | O_CLOEXEC));'
  'ok_shared_write_no_link|--shared */bws|int d = open("share/bws", O_RDONLY | O_DIRECTORY); close(openat(d, "b", O_WRONLY | O_CREAT | O_NOFOLLOW, 0600)); close(openat(d, "c", O_WRONLY | O_CREAT | O_EXCL, 0600)); close(openat(d, "b", O_RDONLY));'
  'shared_write_follows_link|--shared */bws|int d = open("share/bws", O_RDONLY | O_DIRECTORY); close(openat(d, "tpInfo.xml", O_WRONLY | O_CREAT | O_TRUNC, 0600));'
  'shared_proc_name_follows_link|--shared */bws|int d = open("share/bws", O_RDONLY | O_DIRECTORY); char p[64]; sprintf(p, "/proc/self/fd/%d/name", d); close(open(p, O_RDONLY));'
  'ok_recovery_read|--recovery|close(open("home/Autosave.pairs", O_RDONLY));'
  'recovery_autosave_write|--recovery|close(open("home/Autosave.pairs", O_WRONLY | O_CREAT, 0600));'
  'recovery_record_rename|--recovery|close(open("home/x", O_WRONLY | O_CREAT, 0600)); rename("home/x", "home/.quillmark-recovery");'
  'ok_recovery_by_descriptor|--recovery|int d = open("home", O_PATH | O_DIRECTORY); close(openat(d, "Autosave.pairs.tmp1", O_WRONLY | O_CREAT | O_EXCL, 0600)); renameat(d, "Autosave.pairs.tmp1", d, "Autosave.pairs"); close(openat(d, ".quillmark-recovery.lock", O_RDWR | O_CREAT, 0600)); unlinkat(d, "Autosave.pairs", 0);'
  'recovery_removed_by_path|--recovery|char p[4096]; getcwd(p, 4000); strcat(p, "/home/Autosave unrecovered 2026.pairs"); unlink(p);'
  'recovery_through_parent|--recovery|int d = open(".", O_PATH | O_DIRECTORY); unlinkat(d, "home/Autosave.pairs", 0);'
)
touch home/Autosave.pairs
# One program makes every case's calls, chosen by its name.
{
  printf '#define _GNU_SOURCE\n#include <fcntl.h>\n#include <stdio.h>\n#include <string.h>\n'
  printf '#include <sys/stat.h>\n#include <sys/syscall.h>\n#include <unistd.h>\n'
  printf 'int main(int argc, char** argv) {\n'
  for c in "${cases[@]}"; do
    IFS='|' read -r name rule body <<<"$c"
    printf '  if (argc > 1 && strcmp(argv[1], "%s") == 0) { %s return 0; }\n' "$name" "$body"
  done
  printf '  return 2;\n}\n'
} >plants.c
"$cc" -x c -w -o plants plants.c || fail "the plants do not compile"
set -f # the rules' globs are the tracer's
for c in "${cases[@]}"; do
  IFS='|' read -r name rule body <<<"$c"
  # shellcheck disable=SC2086
  if "$tracer" $rule -- ./plants "$name" 2>"$name.log"; then
    [[ "$name" == ok_* ]] || fail "$name passed: $body"
  else
    [[ "$name" != ok_* ]] || fail "$name was refused: $(cat "$name.log")"
    grep -q "^trace-files: .*$work" "$name.log" || fail "$name failed without naming the call: $(cat "$name.log")"
  fi
  rm -f home/a home/b elsewhere/a share/bws/a home/.quillmark-recovery home/.quillmark-recovery.lock
  touch home/Autosave.pairs
done
# A command that fails is its own failure, with its status.
status=0
"$tracer" --writable home -- sh -c 'exit 3' 2>/dev/null || status=$?
[[ $status == 3 ]] || fail "a failing command's status was $status, not 3"
echo "trace_files_test: every plant refused, the sound calls passed"
