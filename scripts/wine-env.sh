# Sourced by the scripts that run Windows programs: a wine64 prefix outside the
# repository, a virtual display when none is set, and quiet, offline wine.
# Start the display first: a wine program started without one starts the
# prefix's desktop without it, and every window after it goes nowhere.
# shellcheck shell=bash
export WINE=/usr/lib/wine/wine64
export WINESERVER=/usr/lib/wine/wineserver
export WINEARCH=win64
export WINEPREFIX="${ORB_WINEPREFIX:-$HOME/.cache/menuhost/wineprefix}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all

# A display: the one set when it answers, else a virtual one of 1024 x 768.
# Fails when none can be had.
ORB_XVFB_PID=""
orb_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  # Xvfb picks a free display number itself and tells which (-displayfd), so
  # that two runs on one machine never take the same display.
  local numfile n
  numfile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  ORB_XVFB_PID=$!
  for _ in $(seq 1 100); do
    n="$(tr -dc 0-9 <"$numfile")"
    if [ -n "$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      rm -f "$numfile"
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$ORB_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numfile"
  kill "$ORB_XVFB_PID" 2>/dev/null || true
  ORB_XVFB_PID=""
  return 1
}

orb_display_stop() {
  if [ -n "$ORB_XVFB_PID" ]; then kill "$ORB_XVFB_PID" 2>/dev/null || true; fi
  ORB_XVFB_PID=""
}

# The prefix, made on first use, on the display.
orb_wine_prefix() {
  [ -n "${DISPLAY:-}" ] || orb_display || return 1
  # A server of the prefix still ending from an earlier run serves the display
  # that run had: wait until it is gone (it ends a few seconds after its last program).
  timeout 30 "$WINESERVER" -w 2>/dev/null || true
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    timeout 300 "$WINE" wineboot --init >/dev/null 2>&1 || true
    # wineboot returns before the registry is written out.
    timeout 60 "$WINESERVER" -w || true
  fi
  # Our own virtual display has no window manager, and wine would wait two
  # seconds for one each time an active window hides: there wine places the
  # windows itself. On a display of the user's, the desktop's manager does.
  local managed=Y
  [ -n "$ORB_XVFB_PID" ] && managed=N
  if ! grep -q "\"Managed\"=\"$managed\"" "$WINEPREFIX/user.reg" 2>/dev/null; then
    timeout 60 "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f >/dev/null 2>&1 || true
    timeout 60 "$WINESERVER" -w 2>/dev/null || true
  fi
}

# One persistent server for a run: programs started while a lingering server
# is shutting down can stall. Only for the project's own prefixes.
orb_wine_server() { "$WINESERVER" -p >/dev/null 2>&1 || true; }

# Ends the prefix's server and the programs still running in it; only for the
# project's own prefixes, at the end of the script that started them.
orb_wine_stop() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  timeout 30 "$WINESERVER" -w 2>/dev/null || true
}
