# Sourced by the scripts that run Windows programs: a Wine prefix of the project's own,
# set up once, and a virtual X display when one is needed.
# Usage: source scripts/wine-env.sh; wine_prefix_setup; xvfb_start (optional)

export WINEPREFIX="${MORVANE_WINEPREFIX:-$HOME/.cache/morvane/wine64}"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Creates the prefix on first use and applies the settings the programs rely on:
# Wine draws the window frames itself (so outer and client rectangles differ as on
# Windows), windows close fast, the dialog font finds a Chinese face, and the title bars
# find the font of their buttons.
wine_prefix_setup() {
  local stamp="$WINEPREFIX/.morvane-setup-3"
  [ -f "$stamp" ] || wine_prefix_create "$stamp"
  # Wine draws the title bar buttons with Marlett (package fonts-wine), which it looks for
  # in the prefix's Fonts folder; without it they show the letters "0 1 r". Only Marlett:
  # Wine's Tahoma and MS Sans Serif would win over the Chinese font that the replacements
  # give the dialogs.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ ! -e "$fonts/marlett.ttf" ] && [ -e /usr/share/wine/fonts/marlett.ttf ]; then
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  fi
}

wine_prefix_create() {
  local stamp=$1
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  local reg
  reg=$(mktemp --suffix=.reg)
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"MS Shell Dlg"="WenQuanYi Micro Hei"
"MS Shell Dlg 2"="WenQuanYi Micro Hei"
"Tahoma"="WenQuanYi Micro Hei"
"Microsoft Sans Serif"="WenQuanYi Micro Hei"
"MS Sans Serif"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
"NSimSun"="WenQuanYi Micro Hei"
"Segoe UI"="WenQuanYi Micro Hei"
REG
  wine regedit "$reg" >/dev/null 2>&1
  wineserver -w
  rm -f "$reg"
  touch "$stamp"
}

# Starts a private Xvfb on a free display number unless MORVANE_USE_DISPLAY says to use
# the caller's DISPLAY. Sets DISPLAY; the server ends with the calling shell.
xvfb_start() {
  if [ -n "${MORVANE_USE_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then return 0; fi
  local n=${MORVANE_XVFB_FIRST:-91}
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  trap 'kill $XVFB_PID 2>/dev/null; wineserver -k 2>/dev/null || true' EXIT
}
