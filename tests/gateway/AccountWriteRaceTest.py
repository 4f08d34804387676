#!/usr/bin/python3
"""Several processes change one account at the same moment, with real workers and nothing stubbed.

One installation of the worker program NuvraApartmentsPublic serves the accounts in three ways at once: standing
workers over a shared block, each driven by a NuvraWorkerClient (one per set of keys, kept for the whole test),
single-query workers (a new process per query, the query on its command line), and NuvraGateway with its pool of
standing workers (one per api key, session and language). The racers of a round all wait at a barrier and then
send their query together:

- the last room: every racer books the same free nights of the account's only room, by the stateless chain
  ("CreateTemporaryOrder2") or by the cart of the first-generation widget (SetPeriod, SetItems, then the racing
  "CreateTemporaryOrder"); exactly one gets the order, every other racer is told the room is taken;
- the bank's report: the same "OrderSuccessPay" with one bank transaction identifier reaches several processes;
  it is recorded once.

The account's files are then read back with NuvraAccountTool, and a fresh single-query worker is asked what it
sees. Run by ctest with NUVRA_BUILD_DIR set to the build folder. When a round or a report goes wrong, the
temporary folder with the accounts and the workers' logs (bin/logs) is kept and named in the failure.
"""

import datetime
import http.client
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # the shared helpers are imported from tests/support
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from worker_text import attribute, quoted  # noqa: E402

BUILD = os.path.abspath(os.environ.get("NUVRA_BUILD_DIR", "build-test"))
WORKER = os.path.join(BUILD, "app", "NuvraApartmentsPublic")
GATEWAY = os.path.join(BUILD, "app", "NuvraGateway")
ACCOUNT_TOOL = os.path.join(BUILD, "tools", "NuvraAccountTool")
WORKER_CLIENT = os.path.join(BUILD, "tools", "NuvraWorkerClient")

API_KEY = "k1"
TAKEN = "К сожалению, на выбранный период эта позиция занята. Попробуйте изменить период или выбрать другие позиции."
BUSY = ("The account is busy, please try again in a few seconds",
        "Учетная запись занята, повторите попытку через несколько секунд")

ROUNDS = 200
FIRST_NIGHT = datetime.date(2031, 1, 1)
PAYMENTS = 20
PAYMENT_SUM = 250
ORDER_PRICE = 1000

MODULES = "1,6,8,28,32,33,40,128,1073741824,16777216"
BOOKING_SETTINGS = {"ID": "ACACAC12ACACAC34ACACAC56ACACAC78", "AuthMode": 1, "ReadyText": "Спасибо! Заказ принят",
                    "SuccessPayLink": "https://shop.example/paid?order={ID}"}

# One room, offered by one offer with a price list: the room the racers of a round all want.
LAST_ROOM_ACCOUNT = {
    "dataBaseID": "RaceLastRoomBase000001",
    "gen": {"WebApiKey": API_KEY},
    "generalValues": {"1007": MODULES, "40": "14:00", "41": "12:00"},
    "tables": [
        {"name": "WebBooking", "records": [BOOKING_SETTINGS]},
        {"name": "RoomTypes", "records": [{"ID": "T1", "Name": "Стандарт"}]},
        {"name": "Rooms", "records": [{"ID": "R1", "Name": "Номер 1", "RoomTypeID": "T1", "Places": 2}]},
        {"name": "InternetItems", "records": [
            {"ID": "I1", "Name": "Номер 1", "RoomID": "R1", "Weight": 1, "MaxPlaceCount": 2}]},
        {"name": "Prices", "records": [
            {"ID": "P1", "TableAndFieldName": "InternetItems.Price", "RefID": "I1", "ValueActualFrom": "2020-01-01",
             "PeriodValues": "<Prices Value=\"1000\"/>"}]},
    ],
}

# Orders waiting for the bank's report, each of its own stay, nothing received yet.
PAYMENT_ACCOUNT = {
    "dataBaseID": "RaceBankReportBase0001",
    "gen": {"WebApiKey": API_KEY},
    "generalValues": {"1007": MODULES, "40": "14:00", "41": "12:00"},
    "tables": [
        {"name": "WebBooking", "records": [BOOKING_SETTINGS]},
        {"name": "Rooms", "records": [{"ID": "R1", "Name": "Номер 1"}]},
        {"name": "Orders", "records": [
            {"ID": f"O{k}", "Key": f"{500 + k:06d}", "State": 5, "RoomID": ["R1"], "Price": str(ORDER_PRICE),
             "DateFrom": (FIRST_NIGHT + datetime.timedelta(days=3 * k)).isoformat(),
             "DateTo": (FIRST_NIGHT + datetime.timedelta(days=3 * k + 2)).isoformat(),
             "CRDate": "2030-12-01", "CRTime": "10:00"} for k in range(1, PAYMENTS + 1)]},
    ],
}


def round_nights(number):
    """The stay of a round: two nights of its own, a free night between rounds."""
    start = FIRST_NIGHT + datetime.timedelta(days=3 * number)
    return start, start + datetime.timedelta(days=2)


def status_line(text):
    return text.splitlines()[0] if text else ""


class Installation:
    """The worker program with its settings file, in a temporary folder next to the accounts folder."""

    def __init__(self, root):
        self.accounts = os.path.join(root, "accounts")
        self.bin = os.path.join(root, "bin")
        os.makedirs(self.accounts)
        os.makedirs(self.bin)
        self.worker = os.path.join(self.bin, "NuvraApartmentsPublic")
        shutil.copy2(WORKER, self.worker)
        with open(self.worker + ".ini", "w") as f:
            f.write(f"[Settings]\nDataBasePath={self.accounts}\nPollInterval=300\nLog=1\nLogPath=logs\n")
        self.logs = os.path.join(self.bin, "logs")

    def write_account(self, name, description):
        path = os.path.join(os.path.dirname(self.accounts), name + ".json")
        with open(path, "w") as f:
            json.dump(description, f)
        subprocess.run([ACCOUNT_TOOL, "write", path, self.folder(name)], check=True, stdout=subprocess.DEVNULL)

    def folder(self, account):
        return os.path.join(self.accounts, account)

    def dump(self, account, table, *fields):
        output = subprocess.run([ACCOUNT_TOOL, "dump", self.folder(account), table, *fields], check=True,
                                capture_output=True, text=True).stdout
        return json.loads(output)["records"]


class Gateway:
    """One NuvraGateway process on a free loopback port, holding the accounts' API key, its rate limit out of the
    way."""

    def __init__(self, root, worker, accounts):
        keys = os.path.join(root, "gateway-keys")
        with open(os.open(keys, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
            f.write("".join(f"{account} {API_KEY}\n" for account in accounts))
        settings = os.path.join(root, "gateway.ini")
        with open(settings, "w") as f:
            f.write(f"[Gateway]\nApiKeysFile={keys}\nMaxWorkers=12\nRateLimitPerMinute=1000000\n"
                    "RateLimitBurst=1000000\n")
        self.process = subprocess.Popen([GATEWAY, "--listen", "127.0.0.1:0", "--worker", worker,
                                         "--settings", settings], stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        assert line.startswith("NuvraGateway listening on "), line
        self.port = int(line.split()[-1])

    def request(self, path, params, headers, timeout=120):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        headers = dict(headers, **{"Content-Type": "application/x-www-form-urlencoded"})
        connection.request("POST", path, body=urllib.parse.urlencode(params), headers=headers)
        response = connection.getresponse()
        text = response.read().decode("utf-8")
        connection.close()
        return response.status, text

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(60)
        self.process.stdout.close()


class Answer:
    """What one racer was told: the worker's text and, through the gateway, the HTTP status."""

    def __init__(self, racer, text, status=None):
        self.racer = racer
        self.text = text
        self.status = status

    @property
    def first_line(self):
        return status_line(self.text)

    def __repr__(self):
        shown = self.first_line
        if shown == "OK":
            shown += f" order {attribute(self.text, 'CreatedOrder')}"
        return f"{self.racer}: {'' if self.status is None else str(self.status) + ' '}{shown!r}"


class StandingRacer:
    """A standing worker of its own keys, asked through the shared block by NuvraWorkerClient."""

    kind = "standing"

    def __init__(self, installation, account, *keys):
        self.name = f"standing({' '.join(keys)})"
        self.replaced = 0
        self.client = subprocess.Popen([WORKER_CLIENT, "--worker", installation.worker, "--frames", "--timeout", "120",
                                        f"db={account}", f"apikey={API_KEY}", *keys],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def ask(self, params):
        self.client.stdin.write((" ".join(quoted(p) for p in params) + "\n").encode("utf-8"))
        self.client.stdin.flush()
        header = self.client.stdout.readline().decode("utf-8").split()
        if len(header) != 3 or header[0] != "ANSWER":
            raise RuntimeError(f"{self.name}: no answer ({header}); {self.client.stderr.read().decode()}")
        size = int(header[2])
        body = b""
        while len(body) < size:
            chunk = self.client.stdout.read(size - len(body))
            if not chunk:
                raise RuntimeError(f"{self.name}: the answer broke off after {len(body)} of {size} bytes")
            body += chunk
        if header[1] == "wesNeedTerminate":
            self.replaced += 1
        elif header[1] != "wesReady":
            raise RuntimeError(f"{self.name}: {header[1]} {body.decode('utf-8', 'replace')}")
        return Answer(self.name, body.decode("utf-8"))

    def stop(self):
        self.client.stdin.close()
        code = self.client.wait(60)
        error = self.client.stderr.read().decode()
        self.client.stdout.close()
        self.client.stderr.close()
        return code, error


class SingleRacer:
    """A new worker process for every query, the query on its command line."""

    kind = "single"

    def __init__(self, installation, account, *keys):
        self.name = f"single({' '.join(keys)})"
        self.arguments = [installation.worker, f"db={account}", f"apikey={API_KEY}", *keys]

    def ask(self, params):
        result = subprocess.run(self.arguments + list(params), capture_output=True, timeout=120)
        if result.returncode != 0:
            raise RuntimeError(f"{self.name}: exit {result.returncode}: {result.stderr.decode('utf-8', 'replace')}")
        return Answer(self.name, result.stdout.decode("utf-8"))


class GatewayRacer:
    """Requests through the gateway under one api key, session and language: one standing worker of its pool."""

    kind = "gateway"

    def __init__(self, gateway, account, session="", lang=""):
        self.name = f"gateway(session={session} lang={lang})"
        self.gateway = gateway
        self.account = account
        self.headers = {"X-Api-Key": API_KEY}
        if session:
            self.headers["X-Session"] = session
        self.lang = lang

    def ask(self, params):
        pairs = [tuple(p.split("=", 1)) for p in params]
        command = dict(pairs)["command"]
        form = [pair for pair in pairs if pair[0] != "command"]
        if self.lang:
            form.append(("lang", self.lang))
        status, text = self.gateway.request(f"/api/{self.account}/{command}", form, self.headers)
        return Answer(self.name, text, status)


def cart_of(answer):
    cart = attribute(answer.text, "Cart")
    if answer.first_line != "OK" or not cart:
        raise RuntimeError(f"the cart chain broke off: {answer!r}")
    return cart


def stay_params(number):
    start, end = round_nights(number)
    return [f"date_from={start.isoformat()}", f"date_to={end.isoformat()}"]


def booking_query(racer, number, by_cart):
    """The racing query of a round: the stateless chain's order, or the cart's order once the cart is filled."""
    if not by_cart:
        return ["command=CreateTemporaryOrder2", *stay_params(number), "item_I1=1", "places=1"]
    cart = cart_of(racer.ask(["command=SetPeriod", *stay_params(number)]))
    cart = cart_of(racer.ask(["command=SetItems", "Item_I1=1", f"cart={cart}"]))
    return ["command=CreateTemporaryOrder", f"cart={cart}"]


def race(racers, prepare, delays=None):
    """Every racer prepares its query (prepare(index, racer) -> params), then all send it at the same moment, each
    after its delay in seconds when delays are given.

    Returns each racer's answer, or the exception that stopped it, in the racers' order."""
    barrier = threading.Barrier(len(racers))
    answers = [None] * len(racers)

    def run(index, racer):
        try:
            params = prepare(index, racer)
        except BaseException as error:  # the barrier must not wait for a racer that failed to prepare
            answers[index] = error
            barrier.abort()
            return
        try:
            barrier.wait(timeout=300)
            if delays:
                time.sleep(delays[index])
            answers[index] = racer.ask(params)
        except BaseException as error:
            answers[index] = error

    threads = [threading.Thread(target=run, args=(i, racer)) for i, racer in enumerate(racers)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return answers


class AccountWriteRaceTest(unittest.TestCase):
    keep_folder = False

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="nuvra-write-race-")
        cls.installation = Installation(cls.root)
        cls.installation.write_account("race", LAST_ROOM_ACCOUNT)
        cls.installation.write_account("pay", PAYMENT_ACCOUNT)
        cls.gateway = Gateway(cls.root, cls.installation.worker, ["race", "pay"])

    @classmethod
    def tearDownClass(cls):
        cls.gateway.stop()
        if cls.keep_folder:
            print(f"\nAccountWriteRaceTest: the accounts and the workers' logs are kept in {cls.root}")
        else:
            shutil.rmtree(cls.root, ignore_errors=True)

    def fault(self, message):
        """Fails with the folder of the accounts and logs, which is then kept."""
        type(self).keep_folder = True
        self.fail(f"{message}\n(accounts and worker logs: {self.root})")

    def racers(self, account):
        """Eight racers of the account: two standing workers, two single-query workers and four gateway workers.

        The standing workers are started and the gateway's workers made ready by a query that changes nothing."""
        standing = [StandingRacer(self.installation, account, "lang=ru"),
                    StandingRacer(self.installation, account, "lang=en")]
        for racer in standing:
            self.addCleanup(self.stop_standing, racer)
        single = [SingleRacer(self.installation, account), SingleRacer(self.installation, account, "lang=en")]
        gateway = [GatewayRacer(self.gateway, account),
                   GatewayRacer(self.gateway, account, lang="en"),
                   GatewayRacer(self.gateway, account, session=f"{account}-Cguest3-guest3"),
                   GatewayRacer(self.gateway, account, session=f"{account}-Cguest4-guest4", lang="en")]
        all_racers = standing + single + gateway
        for racer in standing + gateway:
            answer = racer.ask(["command=GetDataBaseEnabledModules"])
            self.assertEqual(answer.first_line, "OK", repr(answer))
        return all_racers

    @staticmethod
    def timed(ask, params):
        """The seconds a racer took to answer params."""
        started = time.monotonic()
        ask(params)
        return time.monotonic() - started

    def stop_standing(self, racer):
        code, error = racer.stop()
        self.assertEqual(code, 0, f"{racer.name} did not stop cleanly: {error}")

    def check_answers_are_answers(self, round_name, answers):
        failed = [(racer_index, answer) for racer_index, answer in enumerate(answers) if not isinstance(answer, Answer)]
        if failed:
            self.fault(f"{round_name}: racers failed without an answer: {failed!r}")
        busy = [answer for answer in answers if answer.first_line in BUSY]
        if busy:
            self.fault(f"{round_name}: busy within the default wait: {answers!r}")

    def start_up(self, account):
        """The seconds a single-query worker of the account takes to answer a query that changes nothing."""
        fresh = SingleRacer(self.installation, account)
        return sorted(self.timed(fresh.ask, ["command=GetDataBaseEnabledModules"]) for _ in range(3))[1]

    @staticmethod
    def delays(racers, number, start_up, chance):
        """When each racer of round number sends its query after the barrier.

        A single-query worker reaches the account only once its process has started and read the account, well
        after a standing worker has answered. So in one round of four the other racers start at random moments
        within that start-up, and in another after it, so that the single-query workers meet each other and every
        other kind of process at the account's lock, not only a change already made."""
        if number % 4 not in (1, 3):
            return None
        later = 0.0 if number % 4 == 1 else 1.5 * start_up
        return [0.0 if racer.kind == "single" else later + chance.uniform(0, start_up) for racer in racers]

    def test_one_guest_gets_the_last_room(self):
        racers = self.racers("race")
        start_up = self.start_up("race")
        chance = random.Random(2031)
        wins = {racer.name: 0 for racer in racers}
        orders = {}
        round_times = []
        started = time.monotonic()
        for number in range(ROUNDS):
            # Some racers fill a cart, the others use the stateless chain, taking turns round by round; a
            # single-query worker's cart costs two more processes, so it takes the cart every eighth round.
            by_cart = [(index + number) % (8 if racer.kind == "single" else 2) == 0
                       for index, racer in enumerate(racers)]
            round_started = time.monotonic()
            answers = race(racers, lambda index, racer: booking_query(racer, number, by_cart[index]),
                           self.delays(racers, number, start_up, chance))
            round_times.append(time.monotonic() - round_started)
            round_name = f"round {number} ({' to '.join(map(str, round_nights(number)))})"
            self.check_answers_are_answers(round_name, answers)
            winners = [answer for answer in answers if answer.first_line == "OK"]
            losers = [answer for answer in answers if answer.first_line != "OK"]
            if len(winners) != 1 or any(answer.text.strip() != TAKEN for answer in losers):
                self.fault(f"{round_name}: {len(winners)} racers got the room; the answers: {answers!r}")
            for answer in answers:
                if answer.status is not None:
                    self.assertEqual(answer.status, 200 if answer is winners[0] else 400, repr(answer))
            [winner] = winners
            order = attribute(winner.text, "CreatedOrder")
            self.assertTrue(order, winner.text)
            orders[number] = order
            wins[winner.racer] += 1
        elapsed = time.monotonic() - started
        ordered = sorted(round_times)
        print(f"\n  {ROUNDS} rounds of {len(racers)} racers in {elapsed:.1f} s (a single worker's start-up "
              f"{start_up:.2f} s); a round: median {ordered[len(ordered) // 2]:.2f} s, slowest {ordered[-1]:.2f} s "
              f"(round {round_times.index(ordered[-1])}); rooms won: {wins}")
        # A refused booking changes nothing, so no standing worker had to be replaced.
        self.assertEqual([racer.replaced for racer in racers if racer.kind == "standing"], [0, 0])

        # The account's files: one order per round, the winner's, on the round's nights, in the room, and no
        # two orders of the room overlap.
        stored = self.installation.dump("race", "Orders", "State", "DateFrom", "DateTo", "RoomID")
        by_start = {}
        for record in stored:
            by_start.setdefault(record["DateFrom"], []).append(record)
        for number, order in orders.items():
            start, end = round_nights(number)
            found = by_start.get(start.isoformat(), [])
            if len(found) != 1:
                self.fault(f"round {number}: {len(found)} orders stored from {start}: {found}")
            self.assertEqual((found[0]["ID"], found[0]["DateTo"], found[0]["RoomID"], found[0]["State"]),
                             (order, end.isoformat(), ["R1"], 6))
        self.assertEqual(len(stored), ROUNDS, "orders stored outside the rounds' nights")
        stays = sorted((record["DateFrom"], record["DateTo"]) for record in stored)
        overlapping = [(a, b) for a, b in zip(stays, stays[1:]) if a[1] > b[0]]
        self.assertEqual(overlapping, [])

        # A fresh worker agrees: the rounds' nights are occupied and offer nothing, the nights between them are
        # free, and the room's occupied nights are exactly the rounds' nights.
        fresh = SingleRacer(self.installation, "race")
        for number in (0, 1, ROUNDS // 2, ROUNDS - 1):
            with self.subTest(round=number):
                answer = fresh.ask(["command=GetAccessibleItems2", *stay_params(number)])
                self.assertEqual(answer.first_line, "OK", answer.text)
                self.assertNotIn('<Item ID="I1"', answer.text)
                free = round_nights(number)[1]
                answer = fresh.ask(["command=GetAccessibleItems2", f"date_from={free.isoformat()}",
                                    f"date_to={(free + datetime.timedelta(days=1)).isoformat()}"])
                self.assertIn('<Item ID="I1"', answer.text)
        last_night = round_nights(ROUNDS - 1)[1]
        answer = fresh.ask(["command=GetOccupyMatrix", f"date_from={FIRST_NIGHT.isoformat()}",
                            f"date_to={last_night.isoformat()}"])
        self.assertEqual(answer.first_line, "OK", answer.text)
        row = re.search(r'<Item ID="I1" Item="R1"([^>]*)/>', answer.text)
        self.assertIsNotNone(row, answer.text)
        marked = set(re.findall(r'(\d{8})="1"', row.group(1)))
        expected = set()
        for number in range(ROUNDS):
            start, _ = round_nights(number)
            expected |= {(start + datetime.timedelta(days=d)).strftime("%Y%m%d") for d in (0, 1)}
        self.assertEqual(marked, expected)

    def test_a_bank_report_sent_to_four_processes_is_recorded_once(self):
        racers = self.racers("pay")
        standing = [r for r in racers if r.kind == "standing"]
        single = [r for r in racers if r.kind == "single"]
        gateway = [r for r in racers if r.kind == "gateway"]
        start_up = self.start_up("pay")
        chance = random.Random(2032)
        recorders = {racer.name: 0 for racer in racers}
        started = time.monotonic()
        for k in range(1, PAYMENTS + 1):
            # Four processes of every kind, a different choice each report.
            chosen = [standing[k % 2], single[k % 2], gateway[k % 4], gateway[(k + 1) % 4]]
            report = ["command=OrderSuccessPay", f"id=O{k}", f"bank_transaction_id=BANK-{k}", f"summ={PAYMENT_SUM}"]
            answers = race(chosen, lambda index, racer: report, self.delays(chosen, k, start_up, chance))
            report_name = f"report BANK-{k} for O{k}"
            self.check_answers_are_answers(report_name, answers)
            if [answer.first_line for answer in answers] != ["OK"] * 4:
                self.fault(f"{report_name}: {answers!r}")
            # Only the recording answer carries the success link; every answer shows the sum received once.
            recorded = [answer for answer in answers if attribute(answer.text, "SuccessPayLink")]
            received = [attribute(answer.text, "PriceReceived") for answer in answers]
            if len(recorded) != 1 or received != [str(PAYMENT_SUM)] * 4:
                self.fault(f"{report_name}: {len(recorded)} answers recorded it, received sums {received}: "
                           f"{answers!r}")
            recorders[recorded[0].racer] += 1
        print(f"\n  {PAYMENTS} reports to 4 processes in {time.monotonic() - started:.1f} s; recorded by {recorders}")

        payments = self.installation.dump("pay", "Cashbox", "Money", "BankTransactionID", "OrderID")
        for k in range(1, PAYMENTS + 1):
            with self.subTest(order=f"O{k}"):
                found = [p for p in payments if p.get("BankTransactionID") == f"BANK-{k}"]
                if len(found) != 1:
                    self.fault(f"BANK-{k}: {len(found)} payments in the cash box: {found}")
                self.assertEqual((found[0]["Money"], found[0]["OrderID"]), (str(PAYMENT_SUM), f"O{k}"))
        self.assertEqual(len(payments), PAYMENTS)
        orders = {o["ID"]: o for o in self.installation.dump("pay", "Orders", "PriceReceived")}
        self.assertEqual({k: o.get("PriceReceived") for k, o in orders.items()},
                         {f"O{k}": str(PAYMENT_SUM) for k in range(1, PAYMENTS + 1)})


if __name__ == "__main__":
    unittest.main(verbosity=2)
