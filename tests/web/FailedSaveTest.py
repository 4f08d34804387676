#!/usr/bin/python3
"""A change that did not reach the disk was not made: every writing command of the worker, on a small disk.

The account folder of an installation of NuvraApartmentsPublic is a tmpfs of its own, mounted by this test in a
private mount namespace (the test runs itself again under "unshare --mount", so that no mount outlives it; it
needs the right to mount and fails without it). Every command that the worker's catalogue ("--catalogue")
lists as writing and available has a case in CASES: the parameters that make it save, and how the change shows
(a read query, the tables NuvraAccountTool dumps, the files of the folder). A case is run

- on a healthy disk, by a single-query worker: it answers as it does when it saves, its files appear, and its
  read query and dumps show the change (so that the cases below really reach the save);
- on the disk filled up, then on the disk remounted read-only, each time by a single-query worker and by a
  standing worker (NuvraWorkerClient on a shared block) that has read the account before: each answers that the
  change was not saved and why, in its language, and no file of the folder is new or changed; the standing worker
  asks to be replaced (wesNeedTerminate), and its replacement, a fresh single-query worker and the dumps all
  show the account as before; once the disk can be written again, the same standing client reads the account as
  its files hold it and the same command is saved.

A wrong confirmation code is counted in a file of the folder that no worker holds in its tables, so a standing
worker may go on serving after such a count was refused; a command that saves nothing in this version (it only
raises an event for the automation) is answered as ever on either disk. A change larger than the space left
(a transaction file of several pages on a disk with a page or two free) leaves no part of its file behind.

Run by ctest with NUVRA_BUILD_DIR set to the build folder. When a check fails, the temporary folder (the
account's last state, the workers' logs in bin/logs) is kept and named.
"""

import contextlib
import errno
import json
import os
import random
import shutil
import string
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # the shared helpers are imported from tests/support
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from process_tree import children_of  # noqa: E402
from worker_text import attribute, quoted  # noqa: E402

BUILD = os.path.abspath(os.environ.get("NUVRA_BUILD_DIR", "build-test"))
WORKER = os.path.join(BUILD, "app", "NuvraApartmentsPublic")
ACCOUNT_TOOL = os.path.join(BUILD, "tools", "NuvraAccountTool")
WORKER_CLIENT = os.path.join(BUILD, "tools", "NuvraWorkerClient")

# Set in the environment of the test once it runs in its own mount namespace.
PRIVATE_MOUNTS = "NUVRA_FAILED_SAVE_PRIVATE_MOUNTS"

ACCOUNT = "acc-1"
API_KEY = "k1"
DISK_BYTES = 8 << 20
FILLER = ".disk-filler"

NOT_SAVED = {
    ("full", "ru"): "Изменение не сохранено: на диске учетной записи нет места",
    ("full", "en"): "The change was not saved: there is no space left on the account's disk",
    ("readonly", "ru"): "Изменение не сохранено: папка учетной записи доступна только для чтения",
    ("readonly", "en"): "The change was not saved: the account's folder is read-only",
}
# The language of the single-query worker and of the standing worker on each failing disk: both languages
# are asked of both kinds of worker.
LANGUAGES = {"full": ("ru", "en"), "readonly": ("en", "ru")}

WRONG_CODE = "Неправильный код подтверждения либо его срок действия истек"

# One account for every case; each case starts from this account as written, on a healthy disk.
BASE_ACCOUNT = {
    "dataBaseID": "FailedSaveTestBase0001",
    "gen": {"WebApiKey": API_KEY},
    "generalValues": {"1": "Отель Центр", "28": "hotel@example.org", "40": "14:00", "41": "12:00",
                      "1007": "1,6,8,16,28,32,33,40,128,32768,1073741824,16777216"},
    "tables": [
        {"name": "WebBooking", "records": [
            {"ID": "ACACAC12ACACAC34ACACAC56ACACAC78", "AuthMode": 1, "ReadyText": "Спасибо! Заказ принят",
             "SuccessPayLink": "https://shop.example/paid?order={ID}"}]},
        {"name": "Buildings", "records": [{"ID": "B1", "Name": "Центр"}]},
        {"name": "RoomTypes", "records": [{"ID": "T1", "Name": "Стандарт"}]},
        {"name": "Rooms", "records": [
            {"ID": "R1", "Name": "Номер 1", "RoomTypeID": "T1", "BuildingID": "B1", "Places": 2},
            {"ID": "R2", "Name": "Номер 2", "RoomTypeID": "T1", "BuildingID": "B1", "Places": 2},
            {"ID": "R3", "Name": "Люкс 3", "BuildingID": "B1", "Places": 3}]},
        {"name": "InternetItems", "records": [
            {"ID": "I1", "Name": "Стандарт", "RoomTypeID": "T1", "Weight": 2, "MaxPlaceCount": 2},
            {"ID": "I2", "Name": "Люкс", "RoomID": "R3", "Weight": 1, "MaxPlaceCount": 3}]},
        {"name": "Prices", "records": [
            {"ID": "P1", "TableAndFieldName": "InternetItems.Price", "RefID": "I1", "ValueActualFrom": "2020-01-01",
             "PeriodValues": "<Prices Value=\"1000\"/>"},
            {"ID": "P2", "TableAndFieldName": "InternetItems.Price", "RefID": "I2", "ValueActualFrom": "2020-01-01",
             "PeriodValues": "<Prices Value=\"2500\"/>"}]},
        {"name": "Clients", "records": [
            {"ID": "C1", "Name": "Щукина Анна", "Phone": "+7 912 345-67-89", "Email": "anna@mail.ru"},
            {"ID": "C2", "Name": "Иванов Иван", "Phone": "+7 912 000-00-02", "Email": "ivan@mail.ru"}]},
        {"name": "Partners", "records": [{"ID": "P1", "Name": "Петров Петр", "Email": "petr@mail.ru"}]},
        {"name": "Persons", "records": [
            {"ID": "E1", "Name": "Сидоров Олег"}, {"ID": "E2", "Name": "Сидорова Ольга"},
            {"ID": "E3", "Name": "Иванова Мария"}]},
        {"name": "Users", "records": [
            {"ID": "U1", "PersonID": "E1", "Login": "oleg", "Password": "x", "ReadTables": "Root.Admin",
             "WriteTables": "Root.Admin"}]},
        {"name": "Promouters", "records": [{"ID": "G1", "ClientID": "C1"}]},
        {"name": "OnlineClients", "records": [
            {"ID": "A1", "ClientID": "C1", "Login": "anna", "Password": "secret"},
            {"ID": "A2", "PartnerID": "P1", "Login": "petr", "Password": "pw"}]},
        {"name": "ConfirmCodes", "records": [
            {"ID": "K1", "Date": "2020-01-01", "Time": "10:00:00", "Code": "1234", "Phone": "+79001112233"},
            {"ID": "K2", "Date": "2020-01-01", "Time": "10:00:00", "Code": "5678", "Email": "vera@mail.ru"}]},
        {"name": "Orders", "records": [
            {"ID": "O9", "Key": "000109", "State": 6, "DateFrom": "2031-07-01", "DateTo": "2031-07-03",
             "RoomID": ["R2"], "Clients": ["C2"], "Price": "3000", "Notes": "Поздний заезд", "CRDate": "2031-05-01",
             "CRTime": "09:30"}]},
        {"name": "OrderLiving", "records": [
            {"ID": "L1", "OrderID": "O9", "Kind": 0, "LocationID": "R2", "Count": 1, "Days": 2, "Price": "1500"}]},
        {"name": "CleaningZones", "records": [{"ID": "Z1", "Name": "Номера"}]},
        {"name": "CleaningTypes", "records": [{"ID": "K1", "Name": "Текущая"}]},
        {"name": "Cleaners", "records": [{"ID": "W1", "EmployeeID": "E2"}, {"ID": "W2", "EmployeeID": "E3"}]},
        {"name": "Cleaning", "records": [
            {"ID": "C3", "Date": "2031-03-05", "LocationID": "R2", "CleaningTypeID": "K1", "CleanerPersonID": "W2"}]},
    ],
}

EMPLOYEE = f"{ACCOUNT}-EE1-oleg"
CLIENT = f"{ACCOUNT}-CC1-anna"
STAY = ["date_from=2031-06-11", "date_to=2031-06-13"]
VIEW_ORDER = ["command=ViewOrder", "id=O9"]
FREE_OFFERS = ["command=GetAccessibleItems2", *STAY]
ONLINE_ACCOUNT = ["command=GetAccountInfo", "online_client_id=A1"]


# Where a case's change is kept.
IN_TABLES = "tables"  # transaction files, and the tables of the worker that made it
IN_A_FILE = "file"  # a file of the account folder that every worker reads afresh, never its tables
NOWHERE = "nowhere"  # nothing is saved by this version: the command only raises an event for the automation,
#                      which the worker does not install


class Case:
    """A writing command with the parameters that make it save.

    params: the query after "command=NAME"; "{stay_cart}" and "{order_cart}" stand for the carts of the booking
    widget that the test makes first (a stay with one offer chosen, and the cart of the temporary order O9);
    session: the login the command needs (on the worker's command line, as a front end gives it);
    read: a query whose answer shows the change; tables: the tables whose dump shows it;
    answer: the first line of the answer when the change is saved (a wrong confirmation code is refused after
    its guess is counted in the folder's file of guesses);
    kept: where the change is kept (IN_TABLES, IN_A_FILE, NOWHERE).
    """

    def __init__(self, command, params, session="", read=None, tables=(), answer="OK", kept=IN_TABLES):
        self.command = command
        self.params = params
        self.session = session
        self.read = read
        self.tables = tables
        self.answer = answer
        self.kept = kept

    def query(self, carts):
        return [f"command={self.command}"] + [p.format(**carts) for p in self.params]


CASES = [
    Case("FinishCleaning", ["cleaning=C3", "cleaner=W1"], session=EMPLOYEE,
         read=["command=GetCleaning", "date_from=2031-03-01", "date_to=2031-03-10"], tables=["Cleaning"]),
    Case("CreateTemporaryOrder2", [*STAY, "item_I2=1", "client_name=Анна Петрова", "client_phone=89000000000"],
         read=FREE_OFFERS, tables=["Orders", "Clients"]),
    Case("ConfirmOrder2", ["order=O9"], read=VIEW_ORDER, tables=["Orders"]),
    Case("ConfirmOrderPayment2", ["order=O9", "money=10,50"], read=VIEW_ORDER, tables=["Orders"]),
    Case("OrderSuccessPay", ["id=O9", "bank_transaction_id=BANK-1", "summ=100"], read=VIEW_ORDER,
         tables=["Orders", "Cashbox"]),
    Case("CreateTemporaryOrder", ["cart={stay_cart}"], read=FREE_OFFERS, tables=["Orders"]),
    Case("ConfirmOrder", ["cart={order_cart}"], read=VIEW_ORDER, tables=["Orders"]),
    Case("ConfirmOrderPayment", ["money=100", "cart={order_cart}"], read=VIEW_ORDER, tables=["Orders"]),
    Case("AddClient", ["name=Петров Олег", "phone=8 900 111-22-33"],
         read=["command=FindClientByPhone", "phone=+79001112233"], tables=["Clients"]),
    Case("EditClient", ["id=C2", "email=ivan@example.org"], read=["command=ViewClient", "id=C2"], tables=["Clients"]),
    Case("EditOrder", ["id=O9", "notes=Ранний заезд"], read=VIEW_ORDER, tables=["Orders"]),
    Case("ChangeLogin", ["online_client_id=A1", "login=anna.k"], session=CLIENT, read=ONLINE_ACCOUNT,
         tables=["OnlineClients"]),
    Case("ChangePassword", ["online_client_id=A1", "curpassword=secret", "newpassword1=new", "newpassword2=new"],
         session=CLIENT, read=["command=LoginClient", "login=anna", "password=new"], tables=["OnlineClients"]),
    Case("CheckEmailConfirmCode", ["email=vera@mail.ru", "code=0000"], answer=WRONG_CODE, kept=IN_A_FILE),
    Case("CheckPhoneConfirmCode", ["phone=+79001112233", "code=0000"], answer=WRONG_CODE, kept=IN_A_FILE),
    Case("EditOnlineAccount", ["online_client_id=A1", "email=anna.new@mail.ru"], session=CLIENT,
         read=ONLINE_ACCOUNT, tables=["OnlineClients", "Clients"]),
    Case("UpdateAccountInfo", ["online_client_id=A1", "name=Анна Щукина"], session=CLIENT, read=ONLINE_ACCOUNT,
         tables=["Clients"]),
    Case("GenerateEmailConfirmCode", ["email=vera@mail.ru"], tables=["ConfirmCodes"]),
    Case("GeneratePhoneConfirmCode", ["phone=8 900 111-22-33"], tables=["ConfirmCodes"]),
    Case("LoginUser", ["login=oleg", "password=x"], tables=["Log"]),
    Case("RegisterClient", ["email=vera@mail.ru", "newpassword1=v1", "newpassword2=v1"],
         read=["command=LoginClient", "login=vera@mail.ru", "password=v1"], tables=["Clients", "OnlineClients"]),
    Case("RequestPhoneCallback", ["contact=+79001112233", "name=Анна", "notes=вечером"], kept=NOWHERE),
    Case("RestorePassword", ["email=anna"], kept=NOWHERE),
    Case("SetPromouterRole", ["client=C1", "enabled=0"], session=CLIENT, read=ONLINE_ACCOUNT, tables=["Promouters"]),
]


def first_line(text):
    return text.splitlines()[0] if text else ""


def lines(text):
    """The lines of an answer: a single-query worker ends them with a line feed, a standing one with CR LF."""
    found = text.splitlines()
    while found and not found[-1]:
        found.pop()
    return found


class SmallDisk:
    """A tmpfs of its own mounted over a folder, which the test fills up, frees, remounts read-only."""

    def __init__(self, folder, size):
        self.folder = folder
        os.makedirs(folder)
        subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=0775", "tmpfs", folder], check=True)
        self.read_only = False

    def fill(self, pages_left=0):
        """Takes every byte left with a filler file (a hidden name that no program reads), then gives back the
        last page of the filler and pages_left more."""
        handle = os.open(os.path.join(self.folder, FILLER), os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o600)
        try:
            chunk = 1 << 20
            block = b"x" * chunk
            while chunk > 0:
                try:
                    if os.write(handle, block[:chunk]) == chunk:
                        continue
                except OSError as error:
                    if error.errno != errno.ENOSPC:
                        raise
                chunk //= 2
        finally:
            os.close(handle)
        left = os.statvfs(self.folder)
        assert left.f_bavail == 0, f"{left.f_bavail} blocks are still free on {self.folder}"
        if pages_left:
            filler = os.path.join(self.folder, FILLER)
            os.truncate(filler, (os.path.getsize(filler) // left.f_bsize - pages_left) * left.f_bsize)

    def free(self):
        with contextlib.suppress(FileNotFoundError):
            os.remove(os.path.join(self.folder, FILLER))

    def set_read_only(self, read_only):
        subprocess.run(["mount", "-o", "remount," + ("ro" if read_only else "rw"), self.folder], check=True)
        self.read_only = read_only

    def restore(self, source):
        """Writable and empty again, then the files of source copied in."""
        if self.read_only:
            self.set_read_only(False)
        for name in os.listdir(self.folder):
            os.remove(os.path.join(self.folder, name))
        for name in os.listdir(source):
            shutil.copy2(os.path.join(source, name), self.folder)

    def unmount(self):
        subprocess.run(["umount", self.folder], check=False)
        if os.path.ismount(self.folder):
            subprocess.run(["umount", "-l", self.folder], check=True)


class StandingClient:
    """Standing workers of one set of keys through the shared block, asked by one NuvraWorkerClient; a worker that
    asked to be replaced is replaced by the client at the next query."""

    def __init__(self, worker, keys):
        self.process = subprocess.Popen([WORKER_CLIENT, "--worker", worker, "--frames", "--timeout", "60", *keys],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.program = os.path.basename(worker)

    def ask(self, params):
        """The executor state and the text of the answer."""
        try:
            self.process.stdin.write((" ".join(quoted(p) for p in params) + "\n").encode("utf-8"))
            self.process.stdin.flush()
            header = self.process.stdout.readline().decode("utf-8").split()
        except BrokenPipeError:
            header = []
        if len(header) != 3 or header[0] != "ANSWER":
            with contextlib.suppress(BrokenPipeError):
                self.process.stdin.close()
            raise AssertionError(f"the standing worker gave no answer to {params} ({header}): "
                                 f"{self.process.stderr.read().decode('utf-8', 'replace')}")
        size = int(header[2])
        body = b""
        while len(body) < size:
            chunk = self.process.stdout.read(size - len(body))
            if not chunk:
                raise AssertionError(f"the answer to {params} broke off after {len(body)} of {size} bytes")
            body += chunk
        return header[1], body.decode("utf-8")

    def worker(self):
        """The process id of the worker that serves the client now, or None."""
        for pid in children_of(self.process.pid):
            try:
                with open(f"/proc/{pid}/comm") as f:
                    if self.program.startswith(f.read().strip()):
                        return pid
            except OSError:
                continue
        return None

    def stop(self):
        """The client's exit code and what it wrote to standard error."""
        if not self.process.stdin.closed:
            with contextlib.suppress(BrokenPipeError):
                self.process.stdin.close()
        try:
            code = self.process.wait(60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = self.process.wait()
        error = self.process.stderr.read().decode("utf-8", "replace")
        self.process.stdout.close()
        self.process.stderr.close()
        return code, error


class FailedSaveTest(unittest.TestCase):
    keep_folder = False

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="nuvra-failed-save-")
        try:
            cls.prepare()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def prepare(cls):
        cls.bin = os.path.join(cls.root, "bin")
        os.makedirs(cls.bin)
        cls.worker = os.path.join(cls.bin, os.path.basename(WORKER))
        shutil.copy2(WORKER, cls.worker)
        accounts = os.path.join(cls.root, "accounts")
        with open(cls.worker + ".ini", "w") as f:
            f.write(f"[Settings]\nDataBasePath={accounts}\nPollInterval=300\nLog=1\nLogPath=logs\n")
        description = os.path.join(cls.root, "account.json")
        with open(description, "w") as f:
            json.dump(BASE_ACCOUNT, f)
        cls.pristine = os.path.join(cls.root, "pristine")
        subprocess.run([ACCOUNT_TOOL, "write", description, cls.pristine], check=True, stdout=subprocess.DEVNULL)
        cls.folder = os.path.join(accounts, ACCOUNT)
        cls.disk = SmallDisk(cls.folder, DISK_BYTES)
        cls.disk.restore(cls.pristine)
        # The booking widget's carts, made by queries that save nothing: a stay to come with one room of the
        # category offer chosen, and the cart of the temporary order O9 (given as plain cart text).
        cart = attribute(cls.single(["command=SetPeriod", *STAY]), "Cart")
        stay_cart = attribute(cls.single(["command=SetItems", "Item_I1=1", f"cart={cart}"]), "Cart")
        order_cart = attribute(cls.single(["command=SetCartValues", "places=1",
                                           'cart=<Cart Places="1" CreatedOrder="O9" CreatedOrderKey="000109"/>']),
                               "Cart")
        assert stay_cart and order_cart, "the booking widget gave no cart"
        cls.carts = {"stay_cart": stay_cart, "order_cart": order_cart}
        assert cls.files() == cls.files(cls.pristine), "a query that saves nothing changed the account"

    @classmethod
    def tearDownClass(cls):
        disk = getattr(cls, "disk", None)
        if disk is not None:
            if disk.read_only:
                disk.set_read_only(False)
            kept = os.path.join(cls.root, "account-at-the-end")
            shutil.copytree(disk.folder, kept, ignore=shutil.ignore_patterns(FILLER))
            disk.unmount()
        if cls.keep_folder:
            print(f"\nFailedSaveTest: the account's last state and the workers' logs are kept in {cls.root}")
        else:
            shutil.rmtree(cls.root, ignore_errors=True)

    @classmethod
    def single(cls, params, lang="ru", session=""):
        """The answer of a new worker process to one query on its command line."""
        keys = [f"db={ACCOUNT}", f"apikey={API_KEY}", f"lang={lang}"] + ([f"session={session}"] if session else [])
        result = subprocess.run([cls.worker, *keys, *params], capture_output=True, timeout=120)
        if result.returncode != 0:
            raise AssertionError(f"{params}: the worker ended with {result.returncode}: "
                                 f"{result.stderr.decode('utf-8', 'replace')}")
        return result.stdout.decode("utf-8")

    @classmethod
    def files(cls, folder=None):
        """The files of the account folder and their bytes; empty lock files and the filler left out."""
        folder = folder or cls.folder
        found = {}
        for name in sorted(os.listdir(folder)):
            if name == FILLER:
                continue
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            if name.endswith(".lock") and not data:
                continue
            found[name] = data
        return found

    def dumps(self, case):
        return {table: subprocess.run([ACCOUNT_TOOL, "dump", self.folder, table], check=True, capture_output=True,
                                      text=True).stdout for table in case.tables}

    @contextlib.contextmanager
    def step(self, **names):
        """A subtest; a failing one keeps the temporary folder for the logs."""
        with self.subTest(**names):
            try:
                yield
            except BaseException:
                type(self).keep_folder = True
                raise

    def assertFolderUnchanged(self, before, who):
        after = self.files()
        new_transactions = sorted(name for name in after if name.endswith(".ts") and name not in before)
        self.assertEqual(new_transactions, [], f"{who} wrote transaction files")
        changed = sorted(name for name in set(before) | set(after) if before.get(name) != after.get(name))
        self.assertEqual(changed, [], f"{who} changed files of the account folder")

    def assertNotSaved(self, text, disk, lang, who):
        self.assertEqual(first_line(text), NOT_SAVED[disk, lang], f"{who} answered:\n{text[:1000]}")
        self.assertNotIn(self.root, text, f"{who} named a folder of the server")

    def run_case(self, case):
        query = case.query(self.carts)
        self.disk.restore(self.pristine)
        before = self.files()
        reads = {lang: lines(self.single(case.read, lang, case.session)) for lang in ("ru", "en")} if case.read else {}
        dumps = self.dumps(case)

        with self.step(disk="healthy"):
            # The command saves on a healthy disk, and its read query and dumps show what it saved: the checks on
            # the failing disks look where the change would be.
            text = self.single(query, "ru", case.session)
            self.assertEqual(first_line(text), case.answer, text)
            if case.kept == NOWHERE:
                self.assertEqual(self.files(), before, f"{case.command} saved a change; its case says it saves none")
            else:
                self.assertNotEqual(self.files(), before, f"{case.command} saved nothing on a healthy disk:\n{text}")
            if case.read:
                self.assertNotEqual(lines(self.single(case.read, "ru", case.session)), reads["ru"],
                                    f"{case.read} does not show what {case.command} saved")
            if case.tables:
                self.assertNotEqual(self.dumps(case), dumps, f"the dumps of {case.tables} do not show the change")

        for disk in ("full", "readonly"):
            with self.step(disk=disk):
                self.disk.restore(self.pristine)
                self.run_failing_disk(case, query, disk, before, reads, dumps)

    def run_failing_disk(self, case, query, disk, before, reads, dumps):
        single_lang, standing_lang = LANGUAGES[disk]
        keys = [f"db={ACCOUNT}", f"apikey={API_KEY}", f"lang={standing_lang}"]
        if case.session:
            keys.append(f"session={case.session}")
        standing = StandingClient(self.worker, keys)
        try:
            # The standing worker has the account's tables in memory before the disk fails.
            probe = case.read or ["command=GetDataBaseEnabledModules"]
            state, text = standing.ask(probe)
            self.assertEqual(state, "wesReady", text)
            if case.read:
                self.assertEqual(lines(text), reads[standing_lang])
            first_worker = standing.worker()
            self.assertIsNotNone(first_worker)

            if disk == "full":
                self.disk.fill()
            else:
                self.disk.set_read_only(True)

            # A command that saves nothing is answered as ever; every other is refused with the reason.
            text = self.single(query, single_lang, case.session)
            if case.kept == NOWHERE:
                self.assertEqual(first_line(text), case.answer, text)
            else:
                self.assertNotSaved(text, disk, single_lang, "the single-query worker")
            self.assertFolderUnchanged(before, "the single-query worker")

            state, text = standing.ask(query)
            if case.kept == NOWHERE:
                self.assertEqual(first_line(text), case.answer, text)
            else:
                self.assertNotSaved(text, disk, standing_lang, "the standing worker")
            self.assertFolderUnchanged(before, "the standing worker")
            if case.kept == IN_TABLES:
                # Its tables held the change for a moment: it serves no further query.
                self.assertEqual(state, "wesNeedTerminate", f"the standing worker goes on serving after:\n{text}")
            elif case.kept == NOWHERE:
                self.assertEqual(state, "wesReady", f"the standing worker asked to be replaced after:\n{text}")
            if state == "wesNeedTerminate":
                self.assertIsNone(standing.worker(), "the standing worker that asked to be replaced did not end")

            # The next query goes to the replacement (or to the same worker, whose tables never held the change);
            # it, a new single-query worker and the dumps show the account as its files hold it.
            replaced = state == "wesNeedTerminate"
            state, text = standing.ask(probe)
            self.assertEqual(state, "wesReady", text)
            serving = standing.worker()
            if replaced:
                self.assertNotIn(serving, (None, first_worker), "the standing worker was not replaced")
            else:
                self.assertEqual(serving, first_worker, "the standing worker was replaced without asking")
            if case.read:
                self.assertEqual(lines(text), reads[standing_lang], "the standing worker after the refused change")
                self.assertEqual(lines(self.single(case.read, single_lang, case.session)), reads[single_lang],
                                 "a new single-query worker after the refused change")
            self.assertEqual(self.dumps(case), dumps, "the dumps after the refused change")
            self.assertFolderUnchanged(before, "the workers")

            # The disk can be written again: the same client's worker reads the account as it is, and the same
            # command is saved.
            if disk == "full":
                self.disk.free()
            else:
                self.disk.set_read_only(False)
            state, text = standing.ask(probe)
            self.assertEqual(state, "wesReady", text)
            if case.read:
                self.assertEqual(lines(text), reads[standing_lang], "the standing worker once the disk can be written")
            state, text = standing.ask(query)
            self.assertEqual((state, first_line(text)), ("wesReady", case.answer), text)
            if case.kept == NOWHERE:
                self.assertEqual(self.files(), before, f"{case.command} saved a change; its case says it saves none")
            else:
                self.assertNotEqual(self.files(), before, f"{case.command} saved nothing once the disk can be written")
            self.assertEqual(standing.worker(), serving, "the standing worker was replaced after a saved change")
        finally:
            code, error = standing.stop()
        self.assertEqual(code, 0, f"the standing client did not end cleanly: {error}")

    def test_a_change_larger_than_the_space_left_leaves_none_of_it(self):
        # A transaction file of some pages (a long name that does not compress), one or two pages free: the file
        # is begun, and what was written of it must go again.
        letters = random.Random(2031)
        name = "".join(letters.choice(string.ascii_letters + string.digits) for _ in range(24000))
        query = ["command=AddClient", f"name={name}"]
        find = ["command=FindClient", f"name={name}"]
        self.disk.restore(self.pristine)
        before = self.files()
        standing = StandingClient(self.worker, [f"db={ACCOUNT}", f"apikey={API_KEY}", "lang=ru"])
        try:
            self.assertEqual(standing.ask(find), ("wesReady", "OK\r\n"))
            self.disk.fill(pages_left=1)
            self.assertIn(os.statvfs(self.folder).f_bavail, (1, 2))
            text = self.single(query)
            self.assertNotSaved(text, "full", "ru", "the single-query worker")
            self.assertFolderUnchanged(before, "the single-query worker")
            state, text = standing.ask(query)
            self.assertNotSaved(text, "full", "ru", "the standing worker")
            self.assertFolderUnchanged(before, "the standing worker")
            self.assertEqual(state, "wesNeedTerminate", text)
            self.assertEqual(standing.ask(find), ("wesReady", "OK\r\n"))
            self.assertEqual(lines(self.single(find)), ["OK"])
            self.disk.free()
            state, text = standing.ask(query)
            self.assertEqual((state, first_line(text)), ("wesReady", "OK"), text[:300])
            self.assertEqual(len(lines(self.single(find))), 2)
            written = [data for name, data in self.files().items() if name.endswith(".ts") and name not in before]
            self.assertGreater(sum(map(len, written)), 2 * os.statvfs(self.folder).f_bsize,
                               "the change would have fitted into the space that was left")
        except BaseException:
            type(self).keep_folder = True
            raise
        finally:
            code, error = standing.stop()
        self.assertEqual(code, 0, f"the standing client did not end cleanly: {error}")

    def test_every_writing_command_has_a_case(self):
        result = subprocess.run([self.worker, "--catalogue"], check=True, capture_output=True, text=True)
        writing = {c["name"] for c in json.loads(result.stdout)["commands"] if c["writes"] and c["available"]}
        covered = [case.command for case in CASES]
        self.assertEqual(len(covered), len(set(covered)), "a command has two cases")
        self.assertEqual(sorted(writing - set(covered)), [], "writing commands without a case in CASES")
        self.assertEqual(sorted(set(covered) - writing), [], "cases of commands the catalogue lists as not writing")


def add_case_tests():
    for case in CASES:
        def test(self, case=case):
            self.run_case(case)
        if case.kept == NOWHERE:
            test.__doc__ = f"{case.command}: saves nothing, and is answered as ever on a full or read-only disk"
        else:
            test.__doc__ = f"{case.command}: not saved on a full or read-only disk, saved once it can be written"
        setattr(FailedSaveTest, f"test_{case.command}", test)


add_case_tests()


if __name__ == "__main__":
    if os.environ.get(PRIVATE_MOUNTS) != "1":
        # Again in a mount namespace of its own: the tmpfs goes away with the test's processes, however they end.
        os.environ[PRIVATE_MOUNTS] = "1"
        try:
            os.execv("/usr/bin/unshare", ["unshare", "--mount", "--propagation", "private", "/usr/bin/python3",
                                          os.path.abspath(__file__), *sys.argv[1:]])
        except OSError as error:
            sys.exit(f"FailedSaveTest: cannot run in a mount namespace of its own: {error}")
    unittest.main(verbosity=2)
