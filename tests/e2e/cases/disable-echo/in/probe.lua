-- Records whether the terminal echoes while the program runs.
os.execute("stty -F /dev/tty -a | grep -o -- '-\\?echo ' | head -n 1 >> echo-states.txt")
Plugins = {}
