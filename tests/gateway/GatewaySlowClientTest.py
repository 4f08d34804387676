#!/usr/bin/python3
"""Slow clients against the real gateway and its echo worker on loopback: a connection whose request line and
headers have not arrived within HeaderTimeoutSeconds is closed, one address holds at most
MaxConnectionsPerAddress connections, and a crowd of slow connections from one address (127.0.0.1) does not
delay the request of another (127.0.0.2, which Linux also routes to the loopback interface). Run by ctest
with NUVRA_BUILD_DIR set.
"""

import http.client
import json
import os
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # the shared classes are imported from the file beside this one
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from GatewayProcessTest import ACCOUNT_TOOL, BUILD, Gateway, Installation  # noqa: E402

ACCOUNT = "echo-1"
KEY = {"X-Api-Key": "ek"}
HEADER_TIMEOUT = 3
DEFAULT_MAX_CONNECTIONS_PER_ADDRESS = 16
REQUEST_HEAD = f"GET /api/{ACCOUNT}/Echo HTTP/1.1\r\nHost: gateway\r\nX-Api-Key: ek\r\n\r\n".encode()


class SlowConnection:
    """A connection from 127.0.0.1 that sends its request's head one byte at a time."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.opened = time.monotonic()
        self.closed = None  # when the gateway was seen closing it
        self.sent = 0

    def send_next_byte(self):
        try:
            self.socket.send(REQUEST_HEAD[self.sent:self.sent + 1])
            self.sent += 1
        except OSError:
            self.see_closed()

    def see_closed(self):
        if self.closed is None:
            self.closed = time.monotonic()
            self.socket.close()


def watch_for_closing(connections, seconds):
    """Notes within 0.05 s when the gateway closes each connection, for the given seconds."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        open_ones = [c for c in connections if c.closed is None]
        if not open_ones:
            return
        readable, _, _ = select.select([c.socket for c in open_ones], [], [], 0.05)
        for connection in open_ones:
            if connection.socket in readable:
                try:
                    if connection.socket.recv(4096) == b"":
                        connection.see_closed()
                except OSError:
                    connection.see_closed()


class GatewaySlowClientTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="nuvra-slow-")
        accounts = os.path.join(cls.root, "accounts")
        os.makedirs(accounts)
        description = os.path.join(cls.root, ACCOUNT + ".json")
        with open(description, "w") as f:
            json.dump({"dataBaseID": "SlowClientEchoBase001"}, f)
        subprocess.run([ACCOUNT_TOOL, "write", description, os.path.join(accounts, ACCOUNT)], check=True,
                       stdout=subprocess.DEVNULL)
        cls.echo = Installation(cls.root, os.path.join(BUILD, "tests", "EchoWorker"), accounts)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def gateway(self, **limits):
        gateway = Gateway(self.root, self.echo.worker, KEY, HeaderTimeoutSeconds=HEADER_TIMEOUT, **limits)
        self.addCleanup(gateway.stop)
        return gateway

    def ask_from_another_address(self, gateway):
        """The seconds a normal request from 127.0.0.2 takes, and its status."""
        started = time.monotonic()
        connection = http.client.HTTPConnection("127.0.0.1", gateway.port, timeout=30,
                                                source_address=("127.0.0.2", 0))
        connection.request("GET", f"/api/{ACCOUNT}/Echo?a=1", headers=KEY)
        response = connection.getresponse()
        response.read()
        connection.close()
        return time.monotonic() - started, response.status

    def test_slow_connections_of_one_address_do_not_delay_another(self):
        gateway = self.gateway()
        self.assertEqual(self.ask_from_another_address(gateway)[1], 200)  # the worker is up
        slow = [SlowConnection(gateway.port) for _ in range(64)]
        self.addCleanup(lambda: [c.socket.close() for c in slow])
        delays = []
        for second in range(HEADER_TIMEOUT + 2):
            for connection in slow:
                if connection.closed is None:
                    connection.send_next_byte()
            watch_for_closing(slow, 0.5)
            delay, status = self.ask_from_another_address(gateway)
            self.assertEqual(status, 200)
            delays.append(delay)
            if second == 1:
                # Only the address's most are kept; the others were closed as soon as they were taken up.
                self.assertEqual(sum(c.closed is None for c in slow), DEFAULT_MAX_CONNECTIONS_PER_ADDRESS)
            watch_for_closing(slow, 0.5)
        self.assertLess(max(delays), 1.0, delays)
        # Sending a byte every second never finishes a head: each kept one is closed at the header time-out.
        watch_for_closing(slow, 2)
        kept = sorted(c.closed - c.opened for c in slow if c.closed - c.opened > 1)
        self.assertEqual(len(kept), DEFAULT_MAX_CONNECTIONS_PER_ADDRESS, kept)
        for lifetime in kept:
            self.assertGreater(lifetime, HEADER_TIMEOUT - 0.1)
            self.assertLess(lifetime, HEADER_TIMEOUT + 1.0)
        # Their places are free again for the address.
        connection = http.client.HTTPConnection("127.0.0.1", gateway.port, timeout=30)
        connection.request("GET", f"/api/{ACCOUNT}/Echo", headers=KEY)
        self.assertEqual(connection.getresponse().status, 200)
        connection.close()

    def test_head_must_arrive_within_the_total_time(self):
        # Reads never wait long enough to end the connection: only the total time for the head does.
        gateway = self.gateway(ReadTimeoutSeconds=30)
        cases = [  # (what arrives, and then nothing more; closed after the header time-out)
            ("nothing", b""),
            ("the request line", REQUEST_HEAD.split(b"\r\n")[0] + b"\r\n"),
            ("all but the blank line", REQUEST_HEAD[:-2]),
        ]
        for name, sent in cases:
            with self.subTest(name):
                connection = SlowConnection(gateway.port)
                connection.socket.sendall(sent)
                watch_for_closing([connection], HEADER_TIMEOUT + 3)
                self.assertIsNotNone(connection.closed)
                lifetime = connection.closed - connection.opened
                self.assertGreater(lifetime, HEADER_TIMEOUT - 0.1)
                self.assertLess(lifetime, HEADER_TIMEOUT + 1.0)

    def test_a_kept_alive_connection_has_the_total_time_for_each_head(self):
        gateway = self.gateway(ReadTimeoutSeconds=30)
        connection = http.client.HTTPConnection("127.0.0.1", gateway.port, timeout=30)
        for _ in range(3):  # together longer than one header time-out, each head at once
            connection.request("GET", f"/api/{ACCOUNT}/Echo", headers=KEY)
            response = connection.getresponse()
            response.read()
            self.assertEqual(response.status, 200)
            time.sleep(HEADER_TIMEOUT / 2)
        connection.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
