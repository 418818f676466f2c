# Runs on the pseudo terminal that script(1) provides: each line of
# echo-states.txt is the terminal's echo setting at one moment.
probe() { echo "$1" >> echo-states.txt; stty -F /dev/tty -a | grep -o -- '-\?echo ' | head -n 1 >> echo-states.txt; }
stty echo
probe "-- before"
echo "-- during, without --disable-echo" >> echo-states.txt
"$SORVANE" --plug-in="$PWD/probe.lua" -S txt -f a.txt > /dev/null
echo "-- during, with --disable-echo" >> echo-states.txt
"$SORVANE" --disable-echo --plug-in="$PWD/probe.lua" -S txt -f a.txt > /dev/null
probe "-- after a normal end"
"$SORVANE" --disable-echo --reformat=nosuch a.txt 2> /dev/null
probe "-- after an early stop"
"$SORVANE" --disable-echo --plug-in="$PWD/raise.lua" -S c -f a.txt > /dev/null 2> exception.txt
probe "-- after an exception ($(sed "s|$PWD/||" exception.txt))"
timeout --foreground -s TERM 1 "$SORVANE" --disable-echo -S txt -f > /dev/null
probe "-- after SIGTERM while reading the terminal"
echo "-- during, with --disable-echo and standard input not a terminal" >> echo-states.txt
"$SORVANE" --disable-echo --plug-in="$PWD/probe.lua" -S txt -f < a.txt > /dev/null
