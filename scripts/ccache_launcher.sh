# Sourced by the build scripts: where ccache is present, sets launcher to the CMake arguments that
# compile through it, so several checkouts of the tree share their compiled objects. Paths under
# this checkout are hashed relative to the build dir, and the build dir itself is left out of the
# hash, so a fresh clone anywhere (and each build dir of the same configuration) takes the objects
# any other checkout compiled. The debug information of such an object names the folder of the
# checkout that compiled it first.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CCACHE_BASEDIR="$(pwd)"
  export CCACHE_BASEDIR
  export CCACHE_NOHASHDIR=1
fi
