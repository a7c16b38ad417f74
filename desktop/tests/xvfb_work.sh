# The shared start of the window tests under Xvfb (sourced): a work folder
# removed at exit, the data folder and Mesa's shader cache inside it, and fail.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" MESA_SHADER_CACHE_DIR="$work/cache/mesa"
mkdir -p "$MESA_SHADER_CACHE_DIR"
fail() { echo "FAIL: $*" >&2; exit 1; }
