#!/usr/bin/python3
"""The gateway as the trust boundary, tried from outside as an attacker would, against the real gateway and
real workers on the demo hotel (scripts/demo-hotel.py): what a request may run without the key, with it, with
a typed session or cookie; the browser session's cookie, its origin checks and its end; the limits that keep
one address from guessing order keys or starting workers. Run by ctest with NUVRA_BUILD_DIR set.
"""

import datetime
import http.client
import json
import os
import re
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # the shared classes are imported from the file beside this one
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from GatewayProcessTest import ACCOUNT_TOOL, BUILD, GATEWAY, Gateway, Installation  # noqa: E402

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ACCOUNT = "demo-hotel"
KEY = "demo-api-key"
ALLOWED = "https://hotel.example"
BROWSER = {"Accept": "text/plain"}  # no key: what a browser sends
ECHO_ACCOUNTS = [f"echo-{letter}" for letter in "abcdefghijkl"]


class GatewayTrustTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="nuvra-trust-")
        cls.accounts = os.path.join(cls.root, "accounts")
        os.makedirs(cls.accounts)
        description = os.path.join(cls.root, "demo-hotel.json")
        subprocess.run(["/usr/bin/python3", os.path.join(SOURCE, "scripts", "demo-hotel.py"), description], check=True)
        cls.account = os.path.join(cls.accounts, ACCOUNT)
        cls.tool("write", description, cls.account)
        # Two clients with online accounts, each with an order of its own (700001 and 700002).
        cls.append([{"action": "Add", "table": table, "record": record} for table, record in (
            ("Clients", {"ID": "CA", "Name": "Anna Trust", "Email": "anna@example.org"}),
            ("Clients", {"ID": "CB", "Name": "Boris Trust", "Email": "boris@example.org"}),
            ("Orders", {"ID": "OA", "Key": "700001", "State": 5, "DateFrom": "2027-02-11", "DateTo": "2027-02-13",
                        "RoomID": ["R5"], "Clients": ["CA"]}),
            ("Orders", {"ID": "OB", "Key": "700002", "State": 5, "DateFrom": "2027-02-11", "DateTo": "2027-02-13",
                        "RoomID": ["R6"], "Clients": ["CB"]}),
            ("OnlineClients", {"ID": "OLA", "ClientID": "CA", "Login": "anna", "Password": "anna-pw"}),
            ("OnlineClients", {"ID": "OLB", "ClientID": "CB", "Login": "boris", "Password": "boris-pw"}))])
        for name in ECHO_ACCOUNTS:
            path = os.path.join(cls.root, name + ".json")
            with open(path, "w") as f:
                json.dump({"dataBaseID": "TrustEchoBase00000000" + name[-1]}, f)
            cls.tool("write", path, os.path.join(cls.accounts, name))
        cls.real = Installation(cls.root, os.path.join(BUILD, "app", "NuvraApartmentsPublic"), cls.accounts)
        cls.echo = Installation(cls.root, os.path.join(BUILD, "tests", "EchoWorker"), cls.accounts)
        cls.log = open(os.path.join(cls.root, "gateway.log"), "w+")
        cls.gateway = Gateway(cls.root, cls.real.worker, stderr=cls.log, keys={ACCOUNT: KEY},
                              AllowedOrigins=ALLOWED, RateLimitPerMinute=30, RateLimitBurst=10)

    @classmethod
    def tearDownClass(cls):
        cls.gateway.stop()
        cls.log.close()
        shutil.rmtree(cls.root, ignore_errors=True)

    @classmethod
    def tool(cls, *arguments):
        subprocess.run([ACCOUNT_TOOL, *arguments], check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def append(cls, actions):
        path = os.path.join(cls.root, f"append-{time.monotonic_ns()}.json")
        with open(path, "w") as f:
            json.dump({"actions": actions}, f)
        cls.tool("append", cls.account, path)

    def transaction_files(self):
        return sorted(name for name in os.listdir(self.account) if name.lower().endswith(".ts"))

    def stay(self):
        today = datetime.date.today()
        return {"date_from": (today + datetime.timedelta(days=40)).isoformat(),
                "date_to": (today + datetime.timedelta(days=42)).isoformat()}

    def ask(self, command, params=None, headers=None, method="POST", query=""):
        """A command with its parameters as a form (POST) or in the address (GET)."""
        if method == "GET":
            query += ("&" if query else "?") + urllib.parse.urlencode(params or {})
            params = None
        else:
            params = params or {}
        return self.gateway.exchange(method, f"/api/{ACCOUNT}/{command}{query}", params=params,
                                     headers={**BROWSER, **(headers or {})})

    def login(self, login, password):
        text, response = self.ask("LoginClient", {"login": login, "password": password})
        self.assertEqual(response.status, 200, text)
        cookie = response.getheader("Set-Cookie")
        token = re.fullmatch(r"nuvra_session=([0-9a-f]{64}); Path=/; HttpOnly; SameSite=Lax", cookie)
        self.assertIsNotNone(token, cookie)
        self.assertNotIn("Session", text)
        self.assertNotIn(f"{ACCOUNT}-C", text)
        return {"Cookie": f"nuvra_session={token.group(1)}"}

    def order_keys(self, headers):
        text, response = self.ask("GetOrders", {"unprocessed": "1"}, headers)
        return response.status, set(re.findall(r'Key="(\d+)"', text))

    def test_what_a_request_may_run_by_its_credentials(self):
        keyed = {"X-Api-Key": KEY}
        stay = self.stay()
        order = {"date_from": stay["date_from"], "date_to": stay["date_to"], "item_I1": "1",
                 "places": "1", "client_name": "Eve Guest", "client_email": "eve@example.org"}
        refused = [  # no key: staff, person and payment commands, nothing saved
            ("GetEmployees", {}),
            ("ViewClient", {"id": "CA"}),
            ("EditOrder", {"id": "OA", "state": "3", "summ": "1"}),
            ("EditClient", {"id": "CA", "email": "eve@evil.example"}),
            ("OrderSuccessPay", {"order": "OA", "money": "999999", "transaction": "made-up"}),
            ("ConfirmOrderPayment2", {"order": "OA", "money": "999999"}),
            ("FindClientByPhone", {"phone": "+79001234567"}),
        ]
        files = self.transaction_files()
        for command, params in refused:
            with self.subTest(command=command):
                text, response = self.ask(command, params)
                self.assertEqual(response.status, 403, text)
                self.assertIn("needs the account's API key", text)
        self.assertEqual(self.transaction_files(), files)
        # No key: a guest's booking from the offers to the confirmation.
        text, response = self.ask("GetAccessibleItems2", stay, method="GET")
        self.assertEqual(response.status, 200, text)
        text, response = self.ask("CreateTemporaryOrder2", order, method="GET")
        self.assertEqual(response.status, 405, text)  # a change is sent by POST only
        text, response = self.ask("CreateTemporaryOrder2", order)
        self.assertEqual(response.status, 200, text)
        created = re.search(r'CreatedOrder="([^"]+)"', text).group(1)
        text, response = self.ask("ConfirmOrder2", {"order": created})
        self.assertEqual(response.status, 200, text)
        # A key in the address is refused; a wrong key starts no worker.
        text, response = self.ask("GetAccessibleItems2", stay, query=f"?apikey={KEY}")
        self.assertEqual(response.status, 400, text)
        workers = set(self.gateway.workers())
        text, response = self.ask("GetEmployees", headers={"X-Api-Key": "guess"})
        self.assertEqual((response.status, text), (403, "Invalid API-key\r\n"))
        # A typed session or a forged cookie is no session at all, and starts no worker.
        anna = f"{ACCOUNT}-CCA-anna"
        for headers in ({"X-Session": anna}, {"Cookie": "nuvra_session=" + "0" * 64}, {"Cookie": f"session={anna}"}):
            with self.subTest(headers=headers):
                self.assertEqual(self.order_keys(headers), (403, set()))
        self.assertEqual(set(self.gateway.workers()), workers)
        # With the key, the session header is honoured: the business's server acts for its client.
        self.assertEqual(self.order_keys({**keyed, "X-Session": anna}), (200, {"700001"}))

    def test_a_browser_session_is_the_gateways_own_token(self):
        anna = self.login("anna", "anna-pw")
        self.assertEqual(self.order_keys(anna), (200, {"700001"}))
        self.assertEqual(self.order_keys(self.login("boris", "boris-pw")), (200, {"700002"}))
        # Changes with the cookie come from the page's own origin or an allowed one.
        edit = {"online_client_id": "OLA", "name": "Anna Ivanova"}
        cases = [
            ({"Origin": "http://evil.example"}, 403),
            ({"Sec-Fetch-Site": "cross-site"}, 403),
            ({"Origin": f"http://127.0.0.1:{self.gateway.port}"}, 200),
            ({"Sec-Fetch-Site": "same-origin"}, 200),
            ({"Origin": ALLOWED}, 200),
        ]
        for headers, status in cases:
            with self.subTest(headers=headers):
                text, response = self.ask("EditOnlineAccount", edit, {**anna, **headers})
                self.assertEqual(response.status, status, text)
        text, response = self.ask("GetOrders", {}, {**anna, "Origin": ALLOWED})
        self.assertEqual(response.getheader("Access-Control-Allow-Origin"), ALLOWED)
        self.assertEqual(response.getheader("Access-Control-Allow-Credentials"), "true")
        text, response = self.ask("GetOrders", {}, {**anna, "Origin": "http://evil.example"})
        self.assertIsNone(response.getheader("Access-Control-Allow-Origin"))
        # A new password needs the current one, whatever the session.
        text, response = self.ask("EditOnlineAccount", {"online_client_id": "OLA", "password": "stolen",
                                                        "lang": "en"}, anna)
        self.assertEqual((response.status, text),
                         (400, "A new password needs the current password or a confirmation code\r\n"))
        text, response = self.ask("LoginClient", {"login": "anna", "password": "stolen"})
        self.assertEqual(response.status, 403, text)
        # After the logout the cookie is no session.
        text, response = self.ask("Logout", {}, anna)
        self.assertEqual(response.status, 200, text)
        self.assertIn("Max-Age=0", response.getheader("Set-Cookie"))
        self.assertEqual(self.order_keys(anna), (403, set()))

    def certificate(self):
        """A self-signed certificate for 127.0.0.1 and its key, made here with the openssl program."""
        folder = tempfile.mkdtemp(dir=self.root)
        certificate, key = os.path.join(folder, "gateway.pem"), os.path.join(folder, "gateway.key")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", key, "-out", certificate], check=True, capture_output=True)
        return certificate, key

    def test_over_tls_the_session_cookie_is_bound_to_the_host_and_secure(self):
        certificate, key = self.certificate()
        gateway = Gateway(self.root, self.real.worker, keys={ACCOUNT: KEY}, CertificateFile=certificate,
                          CertificateKeyFile=key)
        self.addCleanup(gateway.stop)
        context = ssl.create_default_context(cafile=certificate)

        def ask(command, params, headers):
            connection = http.client.HTTPSConnection("127.0.0.1", gateway.port, context=context, timeout=60)
            connection.request("POST", f"/api/{ACCOUNT}/{command}", body=urllib.parse.urlencode(params),
                               headers={**BROWSER, "Content-Type": "application/x-www-form-urlencoded", **headers})
            response = connection.getresponse()
            text = response.read().decode("utf-8")
            connection.close()
            return text, response
        own_origin = {"Origin": f"https://127.0.0.1:{gateway.port}"}
        text, response = ask("LoginClient", {"login": "anna", "password": "anna-pw"}, own_origin)
        self.assertEqual(response.status, 200, text)
        name, _, attributes = response.getheader("Set-Cookie").partition("; ")
        cookie_name, _, token = name.partition("=")
        self.assertEqual(cookie_name, "__Host-nuvra_session")
        self.assertRegex(token, "^[0-9a-f]{64}$")
        self.assertEqual(sorted(attributes.split("; ")), ["HttpOnly", "Path=/", "SameSite=Lax", "Secure"])
        text, response = ask("GetOrders", {"unprocessed": "1"}, {"Cookie": name})
        self.assertEqual((response.status, set(re.findall(r'Key="(\d+)"', text))), (200, {"700001"}))
        # Over TLS the cookie without the prefix is no session, and plain HTTP gets no answer.
        text, response = ask("GetOrders", {"unprocessed": "1"}, {"Cookie": f"nuvra_session={token}"})
        self.assertEqual(response.status, 403, text)
        with self.assertRaises((http.client.HTTPException, ConnectionError)):
            gateway.request("GET", f"/api/{ACCOUNT}/GetAccessibleItems2", timeout=10)

    def test_a_certificate_that_cannot_be_loaded_stops_the_start(self):
        certificate, key = self.certificate()
        other_certificate, _ = self.certificate()
        cases = [("missing certificate", os.path.join(self.root, "none.pem"), key),
                 ("key of another certificate", other_certificate, key)]
        for name, certificate_file, key_file in cases:
            with self.subTest(name):
                settings = os.path.join(self.root, "tls.ini")
                with open(settings, "w") as f:
                    f.write(f"[Gateway]\nCertificateFile={certificate_file}\nCertificateKeyFile={key_file}\n")
                run = subprocess.run([GATEWAY, "--listen", "127.0.0.1:0", "--worker", self.real.worker,
                                      "--settings", settings], capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, 1, run.stdout)
                self.assertNotIn("listening", run.stdout)
                self.assertIn("NuvraGateway: ", run.stderr)

    def test_order_key_guesses_are_cut_off_by_the_limit(self):
        # A gateway of its own, whose limit the other tests do not use up.
        gateway = Gateway(self.root, self.real.worker, BROWSER, keys={ACCOUNT: KEY})
        self.addCleanup(gateway.stop)
        statuses = [gateway.request("POST", f"/api/{ACCOUNT}/GetOrderByKey", params={"key": f"{guess:06d}"})[0]
                    for guess in range(2000)]
        self.assertIn(429, statuses[:50])
        self.assertLessEqual(sum(status != 429 for status in statuses), 20)

    def test_languages_start_no_worker_of_their_own(self):
        self.ask("GetAccessibleItems2", self.stay(), method="GET")
        self.ask("GetAccessibleItems2", self.stay(), method="GET", query="?lang=en")
        workers = set(self.gateway.workers())
        for i in range(200):
            self.ask("GetAccessibleItems2", self.stay(), method="GET", query=f"?lang=x{i}")
        self.assertEqual(set(self.gateway.workers()), workers)

    def test_no_key_session_or_token_reaches_the_log_or_a_browser(self):
        token = self.login("boris", "boris-pw")["Cookie"].split("=", 1)[1]
        self.order_keys({"Cookie": f"nuvra_session={token}"})
        self.ask("GetEmployees", headers={"X-Api-Key": KEY, "X-Session": f"{ACCOUNT}-CCB-boris"})
        self.log.flush()
        with open(self.log.name) as f:
            log = f.read()
        for secret in (KEY, token, f"{ACCOUNT}-C"):
            self.assertNotIn(secret, log)
        for name in ("index.html", "booking.js"):
            page = self.gateway.exchange("GET", f"/booking/{ACCOUNT}/{name}")[0]
            self.assertNotIn(KEY, page)
            self.assertNotIn("apikey", page.lower())

    def test_max_workers_is_a_hard_cap(self):
        gateway = Gateway(self.root, self.echo.worker, {"X-Api-Key": "ek"},
                          keys={name: "ek" for name in ECHO_ACCOUNTS}, MaxWorkers=3,
                          MaxConnectionsPerAddress=2 * len(ECHO_ACCOUNTS))
        self.addCleanup(gateway.stop)
        peak = [0]
        done = threading.Event()

        def watch():
            while not done.is_set():
                peak[0] = max(peak[0], len(gateway.workers()))
                time.sleep(0.005)
        watcher = threading.Thread(target=watch)
        watcher.start()
        askers = [threading.Thread(target=gateway.request, args=("GET", f"/api/{name}/Echo?sleep=200"))
                  for name in ECHO_ACCOUNTS for _ in range(2)]
        for asker in askers:
            asker.start()
        for asker in askers:
            asker.join(120)
        done.set()
        watcher.join()
        self.assertGreater(peak[0], 0)
        self.assertLessEqual(peak[0], 3)


if __name__ == "__main__":
    unittest.main(verbosity=2)
