#!/bin/bash
# The stages of `make test`, each a make target, run in a row to the end
# whatever one of them gives, then one line a stage: passed, failed or
# skipped (with the stage's own reason) and the time it took. Fails when any
# stage failed. A stage skips itself by writing its reason to the file
# named by QV_STAGE_SKIPPED and ending well.
#   test-stages.sh BUILD_DIR TARGET...
set -u
build="$1"
shift
mkdir -p "$build/stages"
summary=() passed=0 failed=0 skipped=0
for stage in "$@"; do
  skip_file="$build/stages/$stage.skipped"
  rm -f "$skip_file"
  echo "=== stage $stage"
  begun=$SECONDS
  QV_STAGE_SKIPPED="$skip_file" make --no-print-directory "$stage"
  status=$?
  took="$((SECONDS - begun)) s"
  if [ $status != 0 ]; then
    failed=$((failed + 1)); summary+=("FAILED   $stage ($took)")
  elif [ -s "$skip_file" ]; then
    skipped=$((skipped + 1)); summary+=("skipped  $stage: $(head -1 "$skip_file")")
  else
    passed=$((passed + 1)); summary+=("passed   $stage ($took)")
  fi
done
echo "=== make test, stage by stage:"
printf '  %s\n' "${summary[@]}"
echo "stages: $passed passed, $failed failed, $skipped skipped"
[ $failed = 0 ]
