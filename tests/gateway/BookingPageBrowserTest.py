#!/usr/bin/python3
"""The booking page in a real browser: a guest books a stay from the first page to the order's key.

The real NuvraGateway serves the page from the source tree's web/booking in front of real standing workers on
the demo hotel (scripts/demo-hotel.py, written by NuvraAccountTool); Debian's chromium, headless with a phone's
screen, is driven through chromium-driver with selenium. A screenshot of each step goes to the build folder's
tests/booking-page/; the order the page shows is then read back from the account's files with the tool.
Run by ctest with NUVRA_BUILD_DIR set to the build folder; exits 77 (skipped) only when chromium, its driver or
selenium is missing (scripts/packages installs them).
"""

import datetime
import http.client
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = os.path.abspath(os.environ.get("NUVRA_BUILD_DIR", "build-test"))
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GATEWAY = os.path.join(BUILD, "app", "NuvraGateway")
WORKER = os.path.join(BUILD, "app", "NuvraApartmentsPublic")
ACCOUNT_TOOL = os.path.join(BUILD, "tools", "NuvraAccountTool")
SCREENSHOTS = os.path.join(BUILD, "tests", "booking-page")
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
ACCOUNT = "demo-hotel"
SKIPPED = 77

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    webdriver = None


def missing_browser():
    """What of the browser is missing, or None."""
    if webdriver is None:
        return "python3-selenium"
    for program, package in ((CHROMIUM, "chromium"), (CHROMEDRIVER, "chromium-driver")):
        if not os.access(program, os.X_OK):
            return package
    return None


class Installation:
    """A temporary installation: the worker program with its settings and the demo hotel's account."""

    def __init__(self, root):
        accounts = os.path.join(root, "accounts")
        os.makedirs(os.path.join(root, "bin"))
        os.makedirs(accounts)
        self.worker = os.path.join(root, "bin", "NuvraApartmentsPublic")
        shutil.copy2(WORKER, self.worker)
        with open(self.worker + ".ini", "w") as f:
            f.write(f"[Settings]\nDataBasePath={accounts}\nPollInterval=20\n")
        description = os.path.join(root, "demo-hotel.json")
        subprocess.run(["/usr/bin/python3", os.path.join(SOURCE, "scripts", "demo-hotel.py"), description], check=True)
        self.account = os.path.join(accounts, ACCOUNT)
        subprocess.run([ACCOUNT_TOOL, "write", description, self.account], check=True, stdout=subprocess.DEVNULL)

    def dump(self, table, *fields):
        output = subprocess.run([ACCOUNT_TOOL, "dump", self.account, table, *fields], check=True,
                                capture_output=True, text=True).stdout
        return json.loads(output)["records"]

    def transaction_files(self):
        return sorted(name for name in os.listdir(self.account) if name.lower().endswith(".ts"))


class Gateway:
    """NuvraGateway on a free loopback port, serving the booking page from its default folder; it holds the
    demo hotel's API key in its keys file, so neither the page nor the browser needs it."""

    def __init__(self, root, worker):
        keys = os.path.join(root, "gateway-keys")
        with open(os.open(keys, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
            f.write(f"{ACCOUNT} demo-api-key\n")
        settings = os.path.join(root, "gateway.ini")
        with open(settings, "w") as f:
            f.write(f"[Gateway]\nApiKeysFile={keys}\n")
        self.process = subprocess.Popen([GATEWAY, "--listen", "127.0.0.1:0", "--worker", worker,
                                         "--settings", settings], stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        assert line.startswith("NuvraGateway listening on "), line
        self.port = int(line.split()[-1])

    def get(self, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        connection.request("GET", path)
        response = connection.getresponse()
        answer = (response.status, response.getheader("Location"), response.getheader("Content-Type"),
                  response.read().decode(), response)
        connection.close()
        return answer

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)


class BookingPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="booking-page-")
        cls.installation = Installation(cls.root)
        cls.gateway = Gateway(cls.root, cls.installation.worker)
        shutil.rmtree(SCREENSHOTS, ignore_errors=True)
        os.makedirs(SCREENSHOTS)
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
                         "--window-size=412,915", "--user-data-dir=" + os.path.join(cls.root, "chromium")):
            options.add_argument(argument)
        cls.browser = webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER), options=options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.gateway.stop()
        shutil.rmtree(cls.root, ignore_errors=True)

    def page(self, lang):
        return f"http://127.0.0.1:{self.gateway.port}/booking/{ACCOUNT}/?lang={lang}"

    def ask_from_page(self, command, params):
        """A command asked by a script of the page (same origin, the browser's cookies), as the page asks."""
        return self.browser.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "fetch(`../../api/${arguments[0]}/${arguments[1]}`, {method: 'POST', body: new URLSearchParams(arguments[2]),"
            " headers: {Accept: 'application/json'}})"
            ".then(async (r) => done({status: r.status, text: await r.text(), cookie: document.cookie}))"
            ".catch((e) => done({status: 0, text: String(e), cookie: ''}));", ACCOUNT, command, params)

    def screenshot(self, name):
        self.browser.save_screenshot(os.path.join(SCREENSHOTS, name + ".png"))

    def wait_for_step(self, step):
        try:
            WebDriverWait(self.browser, 20).until(
                lambda browser: browser.find_element(By.TAG_NAME, "body").get_attribute("data-step") == step)
        except Exception:
            self.screenshot("failed-before-" + step)
            error = self.browser.find_element(By.ID, "error").text
            self.fail(f"the page did not reach the step {step}; it shows: {error!r}")

    def click(self, element_id):
        self.browser.find_element(By.ID, element_id).click()

    def type(self, element_id, text):
        field = self.browser.find_element(By.ID, element_id)
        field.clear()
        field.send_keys(text)

    def offer_price(self, offer, date_from, date_to):
        """The price of an offer for a stay as the worker answers it to the gateway."""
        status, _, _, text, _ = self.gateway.get(f"/api/{ACCOUNT}/GetAccessibleItems2?"
                                                 f"date_from={date_from}&date_to={date_to}")
        self.assertEqual(status, 200, text)
        match = re.search(rf'<Item ID="{offer}"[^>]* Price="(\d+)"', text)
        self.assertIsNotNone(match, text)
        return int(match.group(1))

    def set_dates(self, date_from, date_to):
        self.browser.execute_script("document.getElementById('date-from').value = arguments[0];"
                                    "document.getElementById('date-to').value = arguments[1];",
                                    str(date_from), str(date_to))

    def choose(self, name, count):
        Select(self.browser.find_element(By.NAME, name)).select_by_value(str(count))

    def test_a_guest_books_a_stay_up_to_the_order_key(self):
        today = datetime.date.today()
        date_from = (today + datetime.timedelta(days=29)).isoformat()
        date_to = (today + datetime.timedelta(days=31)).isoformat()
        files_before = self.installation.transaction_files()

        self.browser.get(self.page("en"))
        self.wait_for_step("stay")
        self.assertEqual(self.browser.find_element(By.TAG_NAME, "h1").text, "Booking")
        self.set_dates(date_from, date_to)
        self.type("guests", "2")
        self.screenshot("1-stay")
        self.click("find")

        self.wait_for_step("offers")
        offers = self.browser.find_elements(By.CSS_SELECTOR, ".offer")
        # by their weight; suite 7 is taken by an order of the demo
        self.assertEqual([offer.get_attribute("data-id") for offer in offers], ["I8", "I1"])
        standard = offers[1]
        self.assertIn("Standard double", standard.text)
        price = self.offer_price("I1", date_from, date_to)
        self.assertIn(f"{price:,} for the stay", standard.text)
        picture = standard.find_element(By.TAG_NAME, "img")
        WebDriverWait(self.browser, 10).until(
            lambda browser: browser.execute_script("return arguments[0].complete && arguments[0].naturalWidth",
                                                   picture))
        self.choose("item_I1", 1)
        self.screenshot("2-offers")
        self.click("to-details")

        self.wait_for_step("details")
        services = [card.get_attribute("data-id") for card in self.browser.find_elements(By.CSS_SELECTOR, ".service")]
        self.assertEqual(sorted(services), ["IS1", "IS2"])
        breakfast = self.browser.find_element(By.CSS_SELECTOR, '.service[data-id="IS1"]').text
        self.assertIn("450 each × 3 days", breakfast)  # per day of the stay, its days counted by the worker
        self.choose("service_IS1", 2)
        self.type("client-name", "Olga Smirnova")
        self.type("client-phone", "+79005556677")
        self.type("client-email", "olga@example.org")
        self.screenshot("3-details")
        self.click("create")

        self.wait_for_step("review")
        review = self.browser.find_element(By.ID, "review").text
        self.assertIn("Standard double × 1", review)
        self.assertIn("Breakfast × 2", review)
        total = self.browser.find_element(By.ID, "total").text
        self.screenshot("4-review")
        self.click("confirm")

        self.wait_for_step("done")
        key = self.browser.find_element(By.ID, "order-key").text
        self.assertEqual(self.browser.find_element(By.ID, "ready-text").text, "Thank you! Your booking is taken")
        self.assertRegex(key, r"^\w+$")
        self.screenshot("5-done")

        # The order is in the account's files: unprocessed (confirmed), for two guests, in a free standard room,
        # with the guest as its client and breakfast as its service.
        orders = [order for order in self.installation.dump("Orders", "Key", "State", "Places", "RoomID", "Price",
                                                            "DateFrom", "DateTo", "Clients")
                  if order.get("Key") == key]
        self.assertEqual(len(orders), 1, f"no order with the key {key} the page showed")
        order = orders[0]
        self.assertEqual((order["State"], order["Places"], order["DateFrom"], order["DateTo"], order["Price"]),
                         (5, 2, date_from, date_to, total.replace(",", "")))
        self.assertEqual(len(order["RoomID"]), 1)
        self.assertIn(order["RoomID"][0], ["R2", "R3", "R4", "R5", "R6"])  # R1 is taken by an order of the demo
        clients = {client["ID"]: client for client in self.installation.dump("Clients", "Name", "Phone", "Email")}
        self.assertEqual([clients[c]["Name"] for c in order["Clients"]], ["Olga Smirnova"])
        services = [row for row in self.installation.dump("OrderServices", "OrderID", "ServiceID")
                    if row.get("OrderID") == order["ID"]]
        self.assertEqual([row["ServiceID"] for row in services], ["SV1"])
        # The temporary order and its confirmation were each saved as a transaction file of the worker.
        new_files = [name for name in self.installation.transaction_files() if name not in files_before]
        self.assertEqual(len(new_files), 2, new_files)
        self.assertTrue(all(name.endswith("WEB.ts") for name in new_files), new_files)

        # The business gives the new client an online account; the client logs in from the page and sees the
        # order. The session stays in the gateway: the answer holds none, and the cookie is not for scripts.
        [client] = order["Clients"]
        account = os.path.join(self.root, "online-account.json")
        with open(account, "w") as f:
            json.dump({"actions": [{"action": "Add", "table": "OnlineClients", "record": {
                "ID": "online-olga", "ClientID": client, "Login": "olga@example.org", "Password": "olga-secret"}}]}, f)
        subprocess.run([ACCOUNT_TOOL, "append", self.installation.account, account], check=True,
                       stdout=subprocess.DEVNULL)
        login = self.ask_from_page("LoginClient", {"login": "olga@example.org", "password": "olga-secret"})
        self.assertEqual(login["status"], 200, login["text"])
        self.assertNotIn("Session", login["text"])
        self.assertNotIn(f"{ACCOUNT}-C", login["text"])
        self.assertEqual(login["cookie"], "")  # HttpOnly
        orders = self.ask_from_page("GetOrders", {"unprocessed": "1"})
        self.assertEqual(orders["status"], 200, orders["text"])
        self.assertIn(f'"{key}"', orders["text"])
        self.assertEqual(self.ask_from_page("Logout", {})["status"], 200)
        self.assertEqual(self.ask_from_page("GetOrders", {"unprocessed": "1"})["status"], 403)

    def test_the_page_speaks_russian(self):
        today = datetime.date.today()
        self.browser.get(self.page("ru"))
        self.wait_for_step("stay")
        self.assertEqual(self.browser.find_element(By.TAG_NAME, "h1").text, "Бронирование")
        self.assertEqual(self.browser.find_element(By.ID, "find").text, "Показать свободные номера")
        self.set_dates(today + datetime.timedelta(days=31), today + datetime.timedelta(days=29))
        self.click("find")
        WebDriverWait(self.browser, 10).until(lambda browser: browser.find_element(By.ID, "error").text)
        self.assertEqual(self.browser.find_element(By.ID, "error").text,
                         "Выберите заезд не раньше сегодняшнего дня и выезд после него.")
        self.screenshot("ru-1-refusal")
        self.set_dates(today + datetime.timedelta(days=29), today + datetime.timedelta(days=31))
        self.click("find")
        self.wait_for_step("offers")
        self.assertIn("2 ночи, 2 гостя", self.browser.find_element(By.ID, "stay-summary").text)
        standard = self.browser.find_element(By.CSS_SELECTOR, '.offer[data-id="I1"]')
        self.assertIn("за проживание", standard.text)
        self.screenshot("ru-2-offers")

    def test_the_gateway_serves_the_page_files_only(self):
        cases = [
            (f"/booking/{ACCOUNT}", 302, f"/booking/{ACCOUNT}/", None),
            (f"/booking/{ACCOUNT}?lang=ru", 302, f"/booking/{ACCOUNT}/?lang=ru", None),
            (f"/booking/{ACCOUNT}/", 200, None, "text/html; charset=utf-8"),
            (f"/booking/{ACCOUNT}/booking.js", 200, None, "text/javascript; charset=utf-8"),
            (f"/booking/{ACCOUNT}/booking.css", 200, None, "text/css; charset=utf-8"),
            (f"/booking/{ACCOUNT}/missing.js", 404, None, None),
            (f"/booking/{ACCOUNT}/..%2F..%2FCMakeLists.txt", 404, None, None),
            ("/booking/no-such-account/", 404, None, None),
            ("/booking/bad_account!/", 400, None, None),
        ]
        for path, status, location, content_type in cases:
            with self.subTest(path=path):
                answer = self.gateway.get(path)
                self.assertEqual(answer[0], status, answer[3])
                if location:
                    self.assertEqual(answer[1], location)
                if content_type:
                    self.assertEqual(answer[2], content_type)
                    # Scripts from the gateway only, framed by its own pages only, never sniffed.
                    policy = answer[4].getheader("Content-Security-Policy")
                    self.assertIn("script-src 'self';", policy)
                    self.assertIn("frame-ancestors 'self'", policy)
                    self.assertEqual(answer[4].getheader("X-Content-Type-Options"), "nosniff")
                    self.assertEqual(answer[4].getheader("Referrer-Policy"), "same-origin")


if __name__ == "__main__":
    missing = missing_browser()
    if missing:
        print(f"BookingPageBrowserTest skipped: {missing} is not installed (scripts/packages installs it)")
        sys.exit(SKIPPED)
    unittest.main(verbosity=2)
