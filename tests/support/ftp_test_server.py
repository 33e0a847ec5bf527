#!/usr/bin/python3
"""FTP servers for the FTP client's tests, on 127.0.0.1 at a free port.

    ftp_test_server.py MODE ROOT [REFUSED]

prints the port on its first line of output and serves until it is stopped.
MODE "standard" is a full server with the users "writer" (may write) and "reader"
(may only read), passwords "writer-pw-7781" and "reader-pw-7781", and a welcome of
several lines whose inner lines begin with a blank. "silent" answers nothing after
the login. "refuse" is the standard server refusing to store a file named REFUSED
(550). The other modes are a small server of our own that misbehaves on
transfers: "pause" stops for 1.5 s in the middle of a download, "drop" closes both
connections after 1,000 of 5,000 bytes, "foreignpasv" names 10.1.2.3 in its PASV
reply while listening on 127.0.0.1, "abort" keeps only the first 1,000 bytes of a
stored file and answers 426 as a full disk would. The small server deletes a file on
DELE.
"""
import logging
import os
import socket
import socketserver
import sys
import time

PAYLOAD = bytes(i % 251 for i in range(5000))


def standard_server(mode, root, refused):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer

    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_user("writer", "writer-pw-7781", root, perm="elradfmwMT")
    authorizer.add_user("reader", "reader-pw-7781", root, perm="elr")

    class Handler(FTPHandler):
        def handle(self):
            # A welcome of three lines; the inner one begins with a blank.
            self.on_connect()
            self.push("220-Welcome to the test server\r\n")
            self.push(" 220 this inner line looks like a reply but is not\r\n")
            self.respond("220 Ready.")

    # Refused logins answer at once.
    Handler.auth_failed_timeout = 0

    class SilentHandler(Handler):
        def ftp_CWD(self, path):
            pass

        def ftp_PWD(self, line):
            pass

    class RefusingHandler(Handler):
        def ftp_STOR(self, file, mode="w"):
            if os.path.basename(file) == refused:
                self.respond("550 Not allowed to store %s." % refused)
                return
            return Handler.ftp_STOR(self, file, mode)

    handler = {"silent": SilentHandler, "refuse": RefusingHandler}.get(mode, Handler)
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    server.serve_forever(handle_exit=False)


class FaultHandler(socketserver.StreamRequestHandler):
    mode = ""
    root = ""

    def reply(self, text):
        self.wfile.write((text + "\r\n").encode())
        self.wfile.flush()

    def data_connection(self):
        if self.listener is not None:
            self.listener.settimeout(10)
            conn, _ = self.listener.accept()
            self.listener.close()
            self.listener = None
            return conn
        conn = socket.create_connection(self.active, timeout=10)
        self.active = None
        return conn

    def handle(self):
        self.listener = None
        self.active = None
        self.reply("220 Fault server ready")
        for raw in self.rfile:
            line = raw.decode("utf-8", "replace").strip()
            verb, _, arg = line.partition(" ")
            verb = verb.upper()
            if verb == "USER":
                self.reply("331 Password please.")
            elif verb == "PASS":
                self.reply("230 Logged in.")
            elif verb == "TYPE":
                self.reply("200 Type set.")
            elif verb == "CWD":
                self.reply("250 Folder changed.")
            elif verb == "PWD":
                self.reply('257 "/" is the current folder.')
            elif verb == "PASV":
                self.listener = socket.socket()
                self.listener.bind(("127.0.0.1", 0))
                self.listener.listen(1)
                port = self.listener.getsockname()[1]
                host = "10,1,2,3" if self.mode == "foreignpasv" else "127,0,0,1"
                self.reply("227 Entering Passive Mode (%s,%d,%d)" % (host, port >> 8, port & 255))
            elif verb == "PORT":
                parts = [int(p) for p in arg.split(",")]
                self.active = (".".join(str(p) for p in parts[:4]), parts[4] * 256 + parts[5])
                self.reply("200 PORT command successful.")
            elif verb == "RETR":
                self.reply("150 Opening data connection.")
                conn = self.data_connection()
                if self.mode == "drop":
                    conn.sendall(PAYLOAD[:1000])
                    conn.close()
                    return
                if self.mode == "pause":
                    conn.sendall(PAYLOAD[:1000])
                    time.sleep(1.5)
                    conn.sendall(PAYLOAD[1000:])
                else:
                    conn.sendall(PAYLOAD)
                conn.close()
                self.reply("226 Transfer complete.")
            elif verb == "STOR":
                self.reply("150 Opening data connection.")
                conn = self.data_connection()
                if self.mode == "drop":
                    received = 0
                    while received < 1000:
                        chunk = conn.recv(1000 - received)
                        if not chunk:
                            break
                        received += len(chunk)
                    conn.close()
                    return
                data = b""
                while True:
                    chunk = conn.recv(65536)
                    if not chunk:
                        break
                    data += chunk
                conn.close()
                with open(os.path.join(self.root, os.path.basename(arg)), "wb") as f:
                    f.write(data[:1000] if self.mode == "abort" else data)
                if self.mode == "abort":
                    self.reply("426 Connection closed; transfer aborted.")
                else:
                    self.reply("226 Transfer complete.")
            elif verb == "DELE":
                try:
                    os.remove(os.path.join(self.root, os.path.basename(arg)))
                    self.reply("250 Deleted.")
                except OSError:
                    self.reply("550 No such file.")
            elif verb == "QUIT":
                self.reply("221 Goodbye.")
                return
            else:
                self.reply("502 Command not implemented.")


def fault_server(mode, root):
    FaultHandler.mode = mode
    FaultHandler.root = root
    socketserver.ThreadingTCPServer.daemon_threads = True
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), FaultHandler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


def main():
    mode, root = sys.argv[1], sys.argv[2]
    if mode in ("standard", "silent", "refuse"):
        standard_server(mode, root, sys.argv[3] if len(sys.argv) > 3 else "")
    else:
        fault_server(mode, root)


if __name__ == "__main__":
    main()
