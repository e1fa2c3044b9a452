#!/bin/sh
# Fails when code of library/, platform/ or addon/ includes the emulator, or
# when a lower layer includes a higher one.
root="$1"
status=0
bad=$(grep -rnE '#include +"host/' "$root/library" "$root/platform" "$root/addon" 2>/dev/null)
if [ -n "$bad" ]; then echo "includes the host emulator:"; echo "$bad"; status=1; fi
bad=$(grep -rnE '#include +"(platform|addon|apps)/' "$root/library" 2>/dev/null)
if [ -n "$bad" ]; then echo "library includes a higher layer:"; echo "$bad"; status=1; fi
bad=$(grep -rnE '#include +"(addon|apps)/' "$root/platform" 2>/dev/null)
if [ -n "$bad" ]; then echo "platform includes a higher layer:"; echo "$bad"; status=1; fi
exit $status
