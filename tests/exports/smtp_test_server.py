#!/usr/bin/python3
"""A mail server for the direct sending's tests, on 127.0.0.1 at a free port.

    smtp_test_server.py MODE ROOT

prints the port on its first line of output and serves until it is stopped. It
offers STARTTLS with the test certificate beside this script (smtp_test_cert.pem,
for 127.0.0.1) and log-ons over TLS for the user "club" with the password
"mail-pw-5521". Each command verb received is appended to ROOT/commands.log; each
message accepted goes to ROOT/message-N.eml, its envelope to ROOT/envelope-N.txt
(the sender, then each recipient, one a line).

MODE "normal" accepts; "reject-mail" answers MAIL FROM with 550; "silent" never
answers MAIL FROM; "no-tls" offers no STARTTLS (and so no log-on).
"""
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    mode, root = sys.argv[1], sys.argv[2]
    counter = [0]

    def log(verb):
        with open(os.path.join(root, "commands.log"), "a") as f:
            f.write(verb + "\n")

    class Handler:
        async def handle_MAIL(self, server, session, envelope, address, options):
            if mode == "reject-mail":
                return "550 5.7.1 Sender refused by the test server"
            if mode == "silent":
                await asyncio.sleep(3600)
            envelope.mail_from = address
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            counter[0] += 1
            n = counter[0]
            with open(os.path.join(root, "message-%d.eml" % n), "wb") as f:
                f.write(envelope.original_content or envelope.content)
            with open(os.path.join(root, "envelope-%d.txt" % n), "w") as f:
                f.write("\n".join([envelope.mail_from] + list(envelope.rcpt_tos)) + "\n")
            return "250 Message accepted"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = auth_data.login == b"club" and auth_data.password == b"mail-pw-5521"
        return AuthResult(success=ok, handled=False)

    class LoggingSMTP(SMTP):
        pass

    def logged(verb):
        inner = getattr(SMTP, "smtp_" + verb)

        async def method(self, arg):
            log(verb)
            return await inner(self, arg)

        return method

    for verb in ("EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "QUIT", "RSET", "NOOP"):
        setattr(LoggingSMTP, "smtp_" + verb, logged(verb))

    context = None
    if mode != "no-tls":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(os.path.join(HERE, "smtp_test_cert.pem"), os.path.join(HERE, "smtp_test_key.pem"))

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        return LoggingSMTP(Handler(), hostname="test.invalid", tls_context=context, authenticator=authenticator,
                           auth_require_tls=True, decode_data=False, loop=loop)

    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    print(server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
