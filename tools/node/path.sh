# Sourced by the tools: puts the Node.js and npm that tools/setup installed under tools/node first
# on PATH, when it installed them (the machine's own Node.js was too old for the build). Node.js
# comes from the folder of this machine's platform package: an old npm may leave no link to it in
# .bin after skipping the other platform's package, whose program has the same name.
fw_node_modules="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/node_modules"
for fw_node_bin in "$fw_node_modules"/node-linux-*/bin; do
  [ -x "$fw_node_bin/node" ] || continue
  case ":$PATH:" in
    *":$fw_node_bin:"*) ;;
    *) export PATH="$fw_node_modules/.bin:$fw_node_bin:$PATH" ;;
  esac
done
unset fw_node_modules fw_node_bin
