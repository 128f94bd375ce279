# Shared by scripts/run and scripts/test: install what is missing, then build.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${ROWSHIFT_BUILD_DIR:-$ROOT/build}"

BUILD_PACKAGES="cmake g++ make binutils pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev libpq-dev libgl-dev qt6-tools-dev qt6-l10n-tools qtkeychain-qt6-dev cmark libicu-dev"
RUN_PACKAGES="fonts-noto-cjk qt6-qpa-plugins qt6-image-formats-plugins qt6-translations-l10n libqt6svg6 libqt6keychain1 libicu72"
# The install test validates the desktop entry and the AppStream metainfo; scripts/package builds a .deb.
TEST_PACKAGES="appstream desktop-file-utils"
PACKAGE_PACKAGES="dpkg-dev fakeroot"
# The server engine: Qt's driver, and the server the test suite starts a throwaway cluster of.
SERVER_PACKAGES="libqt6sql6-psql"
TEST_SERVER_PACKAGES="postgresql"

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}" >&2
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq >&2
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

build_all() {
    if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >&2
    fi
    cmake --build "$BUILD_DIR" -j"$(nproc)" >&2
}
