#!/usr/bin/env python3
"""Fake language server of the client tests.

Usage: fakeserver.py SCENARIO LOG [ARGS...]

Plays the JSON scenario SCENARIO (a list of actions) over standard input and
output with Content-Length frames, and appends to LOG one line per event:
  ARGV <json list>   the extra arguments, first of all
  FDS <json list>    the open descriptors at start, when the scenario asks
  MSG <body>         every message received, byte for byte
  BADHEADER <json>   a header that is not exactly "Content-Length: n\\r\\n\\r\\n"

Actions (objects with one main key):
  {"read": n}                 read n messages (default 1)
  {"reply": R [, "id": X]}    answer the last request read with result R
  {"error": E}                answer the last request with the error object E
  {"send": M}                 send the JSON value M framed
  {"raw": "text"}             write the text as is (code points below 256 as bytes)
  {"stderr": "text"}          write the text to standard error
  {"chatter": M}              send M every 10 ms (for at most a minute)
  {"flood": n}                write n bytes "x" to standard output
  {"fds": true}               log the descriptors that were open at start
  {"sleep": seconds}
  {"hang": true}              sleep until killed (at most a minute)
  {"exit": code}              end at once
  {"closeOutput": true}       close standard output and error, keep reading
  {"serve": RULES}            answer requests until "exit" or the end of input
After the last action the server reads and logs messages until its input ends.

RULES of "serve":
  "initialize": result of the initialize reply
  "hover": {"line:character": contents}, other positions answer null
  "hoverRaw": {"line:character": result}, the whole result object
  "semanticTokens": result of every semantic-tokens reply
  "onOpen": messages sent after each didOpen
  "beforeReply": messages sent before each reply
"""
import json
import os
import sys
import time

FDS = sorted(int(name) for name in os.listdir('/proc/self/fd'))


class Peer:
    def __init__(self, log):
        self.inp = sys.stdin.buffer
        self.out = sys.stdout.buffer
        self.log = log
        self.last_id = None

    def note(self, text):
        self.log.write(text + b'\n')
        self.log.flush()

    def read(self):
        header = b''
        while not header.endswith(b'\r\n\r\n'):
            byte = self.inp.read(1)
            if not byte:
                return None
            header += byte
        length = None
        for line in header[:-4].split(b'\r\n'):
            if line.startswith(b'Content-Length: '):
                length = int(line[len(b'Content-Length: '):])
        if length is None or header != b'Content-Length: %d\r\n\r\n' % length:
            self.note(b'BADHEADER ' + json.dumps(header.decode('latin-1')).encode())
        if length is None:
            return None
        body = self.inp.read(length)
        self.note(b'MSG ' + body)
        message = json.loads(body.decode('utf-8', 'surrogateescape'))
        if isinstance(message, dict) and 'id' in message:
            self.last_id = message['id']
        return message

    def write(self, data):
        try:
            self.out.write(data)
            self.out.flush()
        except (BrokenPipeError, ValueError, OSError):
            pass

    def send(self, message):
        body = json.dumps(message, separators=(',', ':')).encode('utf-8')
        self.write(b'Content-Length: %d\r\n\r\n' % len(body) + body)

    def answer(self, key, value, request_id):
        self.send({'jsonrpc': '2.0', 'id': request_id, key: value})


def serve(peer, rules):
    while True:
        message = peer.read()
        if message is None:
            return
        method = message.get('method')
        if method == 'exit':
            sys.exit(0)
        if 'id' not in message:
            if method == 'textDocument/didOpen':
                for extra in rules.get('onOpen', []):
                    peer.send(extra)
            continue
        for extra in rules.get('beforeReply', []):
            peer.send(extra)
        if method == 'initialize':
            result = rules.get('initialize', {'capabilities': {'hoverProvider': True}})
        elif method == 'textDocument/hover':
            position = message['params']['position']
            key = '%d:%d' % (position['line'], position['character'])
            if key in rules.get('hoverRaw', {}):
                result = rules['hoverRaw'][key]
            elif key in rules.get('hover', {}):
                result = {'contents': rules['hover'][key]}
            else:
                result = None
        elif method == 'textDocument/semanticTokens/full':
            result = rules.get('semanticTokens', {'data': []})
        else:
            result = None
        peer.answer('result', result, message['id'])


def main():
    with open(sys.argv[1], encoding='utf-8') as file:
        actions = json.load(file)
    log = open(sys.argv[2], 'ab', buffering=0)
    peer = Peer(log)
    peer.note(b'ARGV ' + json.dumps(sys.argv[3:]).encode())
    for action in actions:
        if 'fds' in action:
            peer.note(b'FDS ' + json.dumps(FDS).encode())
        elif 'read' in action:
            for _ in range(action['read']):
                if peer.read() is None:
                    break
        elif 'reply' in action:
            peer.answer('result', action['reply'], action.get('id', peer.last_id))
        elif 'error' in action:
            peer.answer('error', action['error'], action.get('id', peer.last_id))
        elif 'send' in action:
            peer.send(action['send'])
        elif 'raw' in action:
            peer.write(action['raw'].encode('latin-1'))
        elif 'chatter' in action:
            end = time.monotonic() + 60
            while time.monotonic() < end:
                peer.send(action['chatter'])
                time.sleep(0.01)
        elif 'flood' in action:
            peer.write(b'x' * action['flood'])
        elif 'stderr' in action:
            sys.stderr.write(action['stderr'])
            sys.stderr.flush()
        elif 'sleep' in action:
            time.sleep(action['sleep'])
        elif 'hang' in action:
            time.sleep(60)
        elif 'exit' in action:
            sys.stdout.flush()
            os._exit(action['exit'])
        elif 'closeOutput' in action:
            sys.stdout.flush()
            os.close(1)
            os.close(2)
        elif 'serve' in action:
            serve(peer, action['serve'])
            return
    while peer.read() is not None:
        pass


if __name__ == '__main__':
    main()
