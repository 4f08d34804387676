#!/usr/bin/python3
"""Books a stay in the demo hotel as a guest's page would, through one standing worker: the free offers with
their prices for a period, a temporary order of one offer with breakfast, its confirmation, the bank's payment
result, and the occupancy matrix that now shows the order. Each query and its answer are printed, the answer
one element per line.

Usage: demo-booking.py CLIENT WORKER [KEY=VALUE]...   (CLIENT: NuvraWorkerClient, WORKER: the worker program)
"""
import datetime
import re
import subprocess
import sys


class StandingWorker:
    """A standing worker behind NuvraWorkerClient, queries written one per line, answers read by their frames."""

    def __init__(self, client, worker, keys):
        self.process = subprocess.Popen([client, "--worker", worker, "--frames", *keys],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def ask(self, query):
        self.process.stdin.write((query + "\n").encode())
        self.process.stdin.flush()
        header = self.process.stdout.readline().decode().split()
        if len(header) != 3 or header[0] != "ANSWER":
            sys.exit(f"demo-booking: the client answered {' '.join(header) or 'nothing'}")
        return self.process.stdout.read(int(header[2])).decode()

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def readable(answer):
    """The answer's status line, then each element of its knot on a line of its own, indented by depth."""
    lines = []
    depth = 0
    for piece in re.findall(r"<[^>]*>|[^<]+", answer.strip()):
        if piece.startswith("</"):
            depth -= 1
        if piece.strip():
            lines.append("  " * max(depth, 0) + piece.strip())
        if piece.startswith("<") and not piece.startswith("</") and not piece.endswith("/>"):
            depth += 1
    return "\n".join(lines)


def value(answer, name):
    found = re.search(rf'\b{name}="([^"]*)"', answer)
    if not found:
        sys.exit(f"demo-booking: no {name} in the answer")
    return found.group(1)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    worker = StandingWorker(sys.argv[1], sys.argv[2], sys.argv[3:])
    today = datetime.date.today()
    date_from = (today + datetime.timedelta(days=29)).isoformat()
    date_to = (today + datetime.timedelta(days=31)).isoformat()

    def step(title, query):
        print(f"\n-- {title}\n$ {query}")
        answer = worker.ask(query)
        print(readable(answer))
        if not answer.startswith("OK"):
            sys.exit("demo-booking: the query was refused")
        return answer

    step("Free offers with their prices", f"command=GetAccessibleItems2 date_from={date_from} date_to={date_to}")
    created = step("A temporary order: one standard double for two guests, breakfast twice",
                   f"command=CreateTemporaryOrder2 date_from={date_from} date_to={date_to} places=2 item_I1=1 "
                   f'service_IS1=2 "client_name=Olga Smirnova" client_phone=+79005556677 '
                   f"client_email=olga@example.org")
    order = value(created, "CreatedOrder")
    step("The guest confirms it", f"command=ConfirmOrder2 order={order}")
    step("The bank reports the payment", f"command=OrderSuccessPay id={order} bank_transaction_id=demo-0001 summ=2000")
    step("The occupancy matrix shows the new order", f"command=GetOccupyMatrix date_from={date_from} date_to={date_to}")
    worker.close()


if __name__ == "__main__":
    main()
