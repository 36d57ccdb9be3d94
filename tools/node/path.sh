# Sourced by the tools: puts the Node.js and npm that tools/setup installed under tools/node first
# on PATH, when it installed them (the machine's own Node.js was too old for the build).
fw_node_bin="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/node_modules/.bin"
if [ -x "$fw_node_bin/node" ]; then
  case ":$PATH:" in
    *":$fw_node_bin:"*) ;;
    *) export PATH="$fw_node_bin:$PATH" ;;
  esac
fi
unset fw_node_bin
