# Source files follow .clang-format.
set -euo pipefail
files=$(git ls-files '*.cpp' '*.h' | grep -v '^build/' || true)
[ -z "$files" ] && exit 0
clang-format --dry-run --Werror $files
