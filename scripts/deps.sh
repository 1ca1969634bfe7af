# Sourced by play.sh and test.sh: installs the Debian packages the build needs when run as
# root, and otherwise names the ones that are missing.
# xvfb and xauth: the private X server of the test that takes the display away; espeak-ng: the
# speech the data tool makes for the demo installation.
verdant_packages="g++ cmake make pkg-config libsdl2-dev libpng-dev libjpeg62-turbo-dev
  libfreetype-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  espeak-ng"

verdant_missing=""
for p in $verdant_packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    verdant_missing="$verdant_missing $p"
done
if [ -n "$verdant_missing" ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$verdant_missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q $verdant_missing >/dev/null ||
      { apt-get update -q >/dev/null && apt-get install -y -q $verdant_missing >/dev/null; }
  else
    echo "Please install these Debian packages first (as root):"
    echo "  apt-get install$verdant_missing"
    exit 1
  fi
fi
