#!/usr/bin/python3
"""NuvraGateway as a real process on loopback, in front of real standing workers.

Two installations in a temporary folder share one accounts folder: the worker program NuvraApartmentsPublic
(for the status of real answers) and EchoWorker, the test worker whose "Echo" answers every parameter it
received in order ("sleep=MS" makes it slow, "started=FILE" says the query began, "needterminate=1" asks to
be replaced). Run by ctest with NUVRA_BUILD_DIR set to the build folder.
"""

import http.client
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # the shared helpers are imported from tests/support
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from process_tree import children_of  # noqa: E402

BUILD = os.path.abspath(os.environ.get("NUVRA_BUILD_DIR", "build-test"))
GATEWAY = os.path.join(BUILD, "app", "NuvraGateway")
ACCOUNT_TOOL = os.path.join(BUILD, "tools", "NuvraAccountTool")


def wait_until(condition, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.02)
    return condition()


class Installation:
    """A copy of a worker program with its settings file, naming the shared accounts folder."""

    def __init__(self, root, program, accounts):
        folder = os.path.join(root, os.path.basename(program))
        os.makedirs(folder)
        self.worker = os.path.join(folder, os.path.basename(program))
        shutil.copy2(program, self.worker)
        with open(self.worker + ".ini", "w") as f:
            f.write(f"[Settings]\nDataBasePath={accounts}\nPollInterval=300\n")


# The accounts' API keys the gateways of these tests hold (their keys file, readable by its owner only).
API_KEYS = {"acc-1": "k1", "echo-1": "ek", "echo-2": "ek", "echo-3": "ek"}


def write_api_keys(path, keys=API_KEYS):
    with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
        f.write("# account key\n" + "".join(f"{account} {key}\n" for account, key in keys.items()))


class Gateway:
    """One NuvraGateway process on a free loopback port; every request carries default_headers unless it
    names them itself."""

    def __init__(self, root, worker, default_headers=None, stderr=None, keys=API_KEYS, **limits):
        settings = os.path.join(root, f"gateway-{id(self)}.ini")
        keys_file = os.path.join(root, f"keys-{id(self)}")
        write_api_keys(keys_file, keys)
        with open(settings, "w") as f:
            f.write(f"[Gateway]\nApiKeysFile={keys_file}\n" + "".join(f"{k}={v}\n" for k, v in limits.items()))
        self.default_headers = dict(default_headers or {})
        self.process = subprocess.Popen([GATEWAY, "--listen", "127.0.0.1:0", "--worker", worker,
                                         "--settings", settings], stdout=subprocess.PIPE, stderr=stderr, text=True)
        line = self.process.stdout.readline()
        assert line.startswith("NuvraGateway listening on "), line
        self.port = int(line.split()[-1])

    def request(self, method, path, params=None, headers=None, body=None, timeout=60):
        text, response = self.exchange(method, path, params, headers, body, timeout)
        return response.status, text

    def exchange(self, method, path, params=None, headers=None, body=None, timeout=60):
        """The answer's text and the response (its headers)."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        headers = {**self.default_headers, **(headers or {})}
        if params is not None:
            body = urllib.parse.urlencode(params)
            headers["Content-Type"] = "application/x-www-form-urlencoded"
        connection.request(method, path, body=body, headers=headers)
        response = connection.getresponse()
        text = response.read().decode("utf-8")
        connection.close()
        return text, response

    def workers(self):
        return children_of(self.process.pid)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(30)
        self.process.stdout.close()


def echoed(text):
    """The parameters an Echo answer lists, from its JSON form."""
    return [p["V"] for p in json.loads(text)["answer"][0]["Result"]["P"]]


class GatewayTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="nuvra-gateway-")
        cls.accounts = os.path.join(cls.root, "accounts")
        os.makedirs(cls.accounts)
        cls.write_account("acc-1", {"dataBaseID": "GatewayTestBase000001", "gen": {"WebApiKey": "k1"},
                                    "generalValues": {"1007": "Recommended"}})
        for name in ("echo-1", "echo-2", "echo-3"):
            cls.write_account(name, {"dataBaseID": "GatewayEchoBase00000" + name[-1]})
        cls.real = Installation(cls.root, os.path.join(BUILD, "app", "NuvraApartmentsPublic"), cls.accounts)
        cls.echo = Installation(cls.root, os.path.join(BUILD, "tests", "EchoWorker"), cls.accounts)

    @classmethod
    def write_account(cls, name, description):
        path = os.path.join(cls.root, name + ".json")
        with open(path, "w") as f:
            json.dump(description, f)
        subprocess.run([ACCOUNT_TOOL, "write", path, os.path.join(cls.accounts, name)], check=True,
                       stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def gateway(self, installation, default_headers=(("X-Api-Key", "ek"),), **limits):
        """A gateway whose requests carry the echo accounts' key unless they say otherwise."""
        gateway = Gateway(self.root, installation.worker, dict(default_headers), **limits)
        self.addCleanup(gateway.stop)
        return gateway

    def test_status_of_real_answers(self):
        gateway = self.gateway(self.real, default_headers=())
        key = {"X-Api-Key": "k1"}
        cases = [
            ("GET", "/api/acc-1/GetDataBaseEnabledModules", {}, 200, "OK\r\n<Result Modules="),
            ("GET", "/api/acc-1/GetDataBaseEnabledModules", {"X-Api-Key": "wrong"}, 403, "Invalid API-key\r\n"),
            ("GET", "/api/acc-1/GetDataBaseEnabledModules?apikey=k1", {"X-Api-Key": ""}, 400,
             "Send the API key in the X-Api-Key header"),
            ("GET", "/api/acc-1/Nope?lang=en", key, 404,
             "The command in the request is not specified or is not set correctly\r\n"),
            ("GET", "/api/acc-1/AddTask?lang=en", {"X-Api-Key": "k1", "X-Session": "acc-1-Exyz-ivan"}, 501,
             "The command AddTask is not available in this version of the program\r\n"),
            ("GET", "/api/acc-1/FindClient", key, 400, "Поисковый запрос не задан\r\n"),
            ("GET", "/api/acc-1/GetEmployees", key, 403, "INVALIDSESSION\r\n"),
            ("POST", "/api/acc-1/AddClient?lang=en", key, 400, "The e-mail address has an invalid format.\r\n"),
            ("GET", "/api/no-such-account/Nope", key, 404,
             "The directory for the specified database ID could not be found\r\n"),
            ("GET", "/api/bad_account/Nope", key, 400, "Invalid database identifier\r\n"),
        ]
        for method, path, headers, status, text in cases:
            with self.subTest(path=path, headers=headers):
                params = [("name", "X"), ("email", "bad@x")] if method == "POST" else None
                got_status, got_text = gateway.request(method, path, params=params, headers=headers)
                self.assertEqual(got_status, status, got_text)
                if text is not None:
                    self.assertTrue(got_text.startswith(text), got_text)
        # With the key, the session header reaches the worker's command line: with an employee's session the
        # employees are listed (none here), without one they are refused.
        status, text = gateway.request("GET", "/api/acc-1/GetEmployees",
                                       headers={"X-Api-Key": "k1", "X-Session": "acc-1-Exyz-ivan"})
        self.assertEqual(status, 200, text)

    def test_every_command_the_catalogue_marks_unavailable_answers_501(self):
        gateway = self.gateway(self.real, default_headers=(("X-Api-Key", "k1"),))
        status, text = gateway.request("GET", "/api/commands")
        self.assertEqual(status, 200, text)
        unavailable = [c for c in json.loads(text)["commands"] if not c["available"]]
        # Commands of the public API's table and of the widget's are both among them.
        self.assertLessEqual({"public", "widget2"}, {c["table"] for c in unavailable})
        texts = {"en": "The command {} is not available in this version of the program\r\n",
                 "ru": "Команда {} недоступна в этой версии программы\r\n"}
        for command in unavailable:
            name = command["name"]
            # A session of the first browser user the command admits, so that its login check passes.
            logins = command["logins"]
            headers = {"X-Session": f"acc-1-{logins[0]}xyz-ivan"} if logins else {}
            for lang, expected in texts.items():
                with self.subTest(command=name, lang=lang):
                    status, answer = gateway.request("GET", f"/api/acc-1/{name}?lang={lang}", headers=headers)
                    self.assertEqual((status, answer), (501, expected.format(name)))

    def test_catalogue_of_the_worker_commands(self):
        # An installation of its own, whose program is removed once the catalogue has been read.
        own = Installation(tempfile.mkdtemp(dir=self.root), os.path.join(BUILD, "app", "NuvraApartmentsPublic"),
                           self.accounts)
        gateway = self.gateway(own)
        connection = http.client.HTTPConnection("127.0.0.1", gateway.port, timeout=60)
        connection.request("GET", "/api/commands")
        response = connection.getresponse()
        text = response.read().decode("utf-8")
        connection.close()
        self.assertEqual(response.status, 200, text)
        self.assertTrue(response.getheader("Content-Type").startswith("application/json"))
        listed = json.loads(text)["commands"]
        commands = {c["name"]: c for c in listed}
        self.assertEqual(len(commands), len(listed))
        self.assertEqual(commands["GetOrders"]["logins"], ["E", "P", "C"])
        self.assertEqual(commands["GetOnlineAccount"]["logins"], ["P", "C"])
        self.assertEqual(commands["SetPeriod"]["params"], ["date_from", "date_to"])
        self.assertEqual((commands["SetPeriod"]["logins"], commands["SetPeriod"]["table"]), ([], "widget1"))
        self.assertEqual(commands["OrderSuccessPay"]["table"], "widget2")
        self.assertEqual(commands["AddClient"]["available"], True)
        self.assertEqual(commands["BookingItemDeleteFile"]["available"], False)
        self.assertTrue(commands["GetOccupyMatrix"]["summary"])
        # It came from one run of the program, which left no process behind, and it is kept.
        self.assertEqual(gateway.workers(), [])
        os.remove(own.worker)
        self.assertEqual(gateway.request("GET", "/api/commands"), (200, text))

    def test_catalogue_of_a_program_without_one_is_an_error(self):
        gateway = self.gateway(self.echo)
        status, text = gateway.request("GET", "/api/commands")
        self.assertEqual((status, text), (500, "The worker program gave no catalogue of its commands\r\n"))

    def test_json_form_of_knots(self):
        gateway = self.gateway(self.echo)
        status, text = gateway.request("POST", "/api/echo-1/Echo?first=1", params=[("name", "Anna Maria"),
                                                                                  ("repeat", "3")],
                                       headers={"Accept": "application/json"})
        self.assertEqual(status, 200)
        self.assertEqual(json.loads(text), {
            "status": "OK",
            "answer": [{"Result": {"Filler": "xxx", "P": [{"V": "command=Echo"}, {"V": "first=1"},
                                                          {"V": "name=Anna Maria"}, {"V": "repeat=3"}]}}, ""]})
        status, text = gateway.request("GET", "/api/echo-1/Nope", headers={"Accept": "application/json"})
        self.assertEqual((status, json.loads(text)),
                         (404, {"status": "Команда в запросе не задана или задана некорректно", "answer": []}))

    def test_parameters_reach_the_worker_intact_and_worker_keys_stay_out(self):
        gateway = self.gateway(self.echo)
        tricky = 'a "quoted" value with  two spaces, {BR} and a CommandLineParamsFile=/etc/passwd inside'
        status, text = gateway.request(
            "POST", "/api/echo-1/Echo?lang=en",
            params=[("tricky", tricky), ("empty", ""), ("session", "s"), ("тест", "значение")],
            headers={"Accept": "application/json"})
        self.assertEqual(status, 200, text)
        self.assertEqual(echoed(text), ["command=Echo", "tricky=" + tricky, "empty=", "тест=значение"])
        for name in ("apikey", "ApiKey", "CommandLineParamsFile", "commandlineparamsfile", " COMMANDLINEPARAMSFILE", "command",
                     "Commands", "db", "MemoryMappedFile", "CommandLineParamsFile=/etc/passwd"):
            with self.subTest(name=name):
                status, text = gateway.request("POST", "/api/echo-1/Echo", params=[(name, "/etc/passwd")])
                self.assertEqual(status, 400, text)
                self.assertTrue("is not accepted" in text or 'name with "="' in text or "X-Api-Key header" in text,
                                text)
        status, text = gateway.request("GET", "/api/echo-1/Echo?CommandLineParamsFile%3D%2Fetc%2Fpasswd")
        self.assertEqual(status, 400, text)

    def test_worker_killed_during_a_query_is_replaced_and_the_query_answered_503(self):
        gateway = self.gateway(self.echo)
        self.assertEqual(gateway.request("GET", "/api/echo-1/Echo")[0], 200)
        [worker] = gateway.workers()
        started = os.path.join(self.root, "started-kill")
        result = {}
        asker = threading.Thread(target=lambda: result.update(
            answer=gateway.request("GET", f"/api/echo-1/Echo?sleep=20000&started={started}")))
        asker.start()
        self.assertTrue(wait_until(lambda: os.path.exists(started)))
        os.kill(worker, signal.SIGKILL)
        asker.join(30)
        status, text = result["answer"]
        self.assertEqual(status, 503, text)
        self.assertIn("signal 9", text)
        status, text = gateway.request("GET", "/api/echo-1/Echo?after=1")
        self.assertEqual(status, 200, text)
        self.assertNotIn(worker, gateway.workers())

    def test_stuck_worker_is_ended_at_the_time_out(self):
        gateway = self.gateway(self.echo, QueryTimeoutSeconds=10)
        self.assertEqual(gateway.request("GET", "/api/echo-1/Echo")[0], 200)
        [worker] = gateway.workers()
        status, _ = gateway.request("GET", "/api/echo-1/Echo?sleep=60000")
        self.assertEqual(status, 504)
        self.assertTrue(wait_until(lambda: worker not in gateway.workers()))
        self.assertEqual(gateway.request("GET", "/api/echo-1/Echo")[0], 200)

    def test_worker_that_asks_to_be_replaced_is_replaced_after_its_answer(self):
        gateway = self.gateway(self.echo)
        self.assertEqual(gateway.request("GET", "/api/echo-1/Echo?needterminate=1")[0], 200)
        self.assertTrue(wait_until(lambda: gateway.workers() == []))
        self.assertEqual(gateway.request("GET", "/api/echo-1/Echo")[0], 200)
        self.assertEqual(len(gateway.workers()), 1)

    def test_least_recently_used_worker_makes_room_and_idle_workers_stop(self):
        gateway = self.gateway(self.echo, MaxWorkers=2, IdleSeconds=8)
        for account in ("echo-1", "echo-2", "echo-1", "echo-3"):
            self.assertEqual(gateway.request("GET", f"/api/{account}/Echo")[0], 200)
            self.assertLessEqual(len(gateway.workers()), 2)
        # echo-2 was used least recently, so echo-1 kept its worker: a query to it starts none.
        before = set(gateway.workers())
        self.assertEqual(gateway.request("GET", "/api/echo-1/Echo")[0], 200)
        self.assertEqual(set(gateway.workers()), before)
        self.assertTrue(wait_until(lambda: gateway.workers() == [], seconds=30))

    def test_queries_to_one_account_are_served_in_arrival_order(self):
        gateway = self.gateway(self.echo)
        self.assertEqual(gateway.request("GET", "/api/echo-1/Echo")[0], 200)
        order = []
        lock = threading.Lock()

        def ask(i):
            status, _ = gateway.request("GET", f"/api/echo-1/Echo?i={i}&sleep=1000")
            with lock:
                order.append((i, status))
        threads = []
        for i in range(5):
            threads.append(threading.Thread(target=ask, args=(i,)))
            threads[-1].start()
            time.sleep(0.15)  # the requests arrive in this order, each while the first is served
        for thread in threads:
            thread.join(30)
        self.assertEqual(order, [(i, 200) for i in range(5)])

    def test_request_of_100_mb_is_refused_and_the_gateway_goes_on(self):
        gateway = self.gateway(self.echo)
        body = b"a=" + b"x" * (100 * 1024 * 1024)
        status, text = gateway.request("POST", "/api/echo-1/Echo", body=body,
                                       headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(status, 413, text)
        self.assertEqual(gateway.request("GET", "/api/echo-1/Echo")[0], 200)

    def test_ten_thousand_parameters_are_refused_a_thousand_pass(self):
        gateway = self.gateway(self.echo)
        status, text = gateway.request("POST", "/api/echo-1/Echo", params=[(f"p{i}", "v") for i in range(10000)])
        self.assertEqual(status, 400, text)
        self.assertIn("Too many parameters", text)
        status, text = gateway.request("POST", "/api/echo-1/Echo", params=[(f"p{i}", "v") for i in range(1000)],
                                       headers={"Accept": "application/json"})
        self.assertEqual(status, 200)
        self.assertEqual(len(echoed(text)), 1001)

    def test_slow_client_is_dropped_without_holding_up_others(self):
        gateway = self.gateway(self.echo, ReadTimeoutSeconds=10, Threads=4)
        self.assertEqual(gateway.request("GET", "/api/echo-1/Echo")[0], 200)  # the worker is up
        slow = []
        for _ in range(3):  # three of the four connection threads wait for the rest of a request
            s = socket.create_connection(("127.0.0.1", gateway.port))
            s.sendall(b"POST /api/echo-1/Echo HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n")
            slow.append(s)
        for _ in range(5):
            self.assertEqual(gateway.request("GET", "/api/echo-1/Echo")[0], 200)
        for s in slow:  # the others were served while the slow clients were still connected
            s.setblocking(False)
            with self.assertRaises(BlockingIOError):
                s.recv(1024)
        for s in slow:
            # Refused by the gateway after its read time-out: a 400 answer, then the connection is closed.
            s.setblocking(True)
            s.settimeout(60)
            received = b""
            while chunk := s.recv(1024):
                received += chunk
            self.assertTrue(received == b"" or received.startswith(b"HTTP/1.1 400 "), received)
            s.close()

    def test_logins_and_bookings_are_rate_limited_per_client(self):
        gateway = self.gateway(self.echo, RateLimitPerMinute=2, RateLimitBurst=2)
        statuses = [gateway.request("POST", "/api/echo-1/LoginClient", params={"login": "a"})[0] for _ in range(3)]
        self.assertEqual(statuses, [404, 404, 429])
        self.assertEqual(gateway.request("GET", "/api/echo-1/Echo")[0], 200)  # other commands are not limited

    def test_sigterm_lets_the_running_query_finish(self):
        gateway = self.gateway(self.echo)
        started = os.path.join(self.root, "started-term")
        result = {}
        asker = threading.Thread(target=lambda: result.update(
            answer=gateway.request("GET", f"/api/echo-1/Echo?sleep=1500&started={started}")))
        asker.start()
        self.assertTrue(wait_until(lambda: os.path.exists(started)))
        workers = gateway.workers()
        gateway.process.send_signal(signal.SIGTERM)
        asker.join(30)
        self.assertEqual(result["answer"][0], 200)
        self.assertEqual(gateway.process.wait(30), 0)
        for worker in workers:
            self.assertFalse(os.path.exists(f"/proc/{worker}"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
