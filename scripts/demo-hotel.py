#!/usr/bin/python3
"""Writes the demo hotel as an account description for NuvraAccountTool, with dates around today: two
categories of rooms in one building, offered on the booking page as a category (the standard rooms) and room by
room (the suites), each offer with a picture and a price for each of the next twelve months, breakfast and a
transfer as services, the booking page's settings, and a few orders already taken.

Usage: demo-hotel.py OUTPUT.json
"""
import datetime
import json
import sys
import urllib.parse


def month_starts(first, count):
    year, month = first.year, first.month
    for _ in range(count):
        yield datetime.date(year, month, 1)
        year, month = (year + 1, 1) if month == 12 else (year, month + 1)


def picture(colour, label):
    """A small drawing of an offer as a data address, so the demo needs no picture files."""
    svg = (f"<svg xmlns='http://www.w3.org/2000/svg' width='640' height='360'><rect width='640' height='360' "
           f"fill='{colour}'/><rect x='120' y='190' width='400' height='90' rx='12' fill='white' opacity='.85'/>"
           f"<rect x='150' y='150' width='120' height='60' rx='10' fill='white'/><rect x='370' y='150' width='120' "
           f"height='60' rx='10' fill='white'/><text x='320' y='90' font-size='44' text-anchor='middle' "
           f"fill='white' font-family='sans-serif'>{label}</text></svg>")
    return "data:image/svg+xml," + urllib.parse.quote(svg)


def hotel(today):
    rooms = [{"ID": f"R{n}", "Name": f"Room {n}", "RoomTypeID": "T1", "BuildingID": "B1", "Places": 2,
              "Floor": str(1 + (n - 1) // 3)} for n in range(1, 7)]
    rooms += [{"ID": f"R{n}", "Name": f"Suite {n}", "RoomTypeID": "T2", "BuildingID": "B1", "Places": 3, "Floor": "3"}
              for n in (7, 8)]
    prices = []
    # The price of each month: higher in summer and at the turn of the year.
    for index, start in enumerate(month_starts(today, 12)):
        season = 1.3 if start.month in (6, 7, 8, 12, 1) else 1.0
        for offer, base in (("I1", 3000), ("I7", 5500), ("I8", 6000)):
            prices.append({"ID": f"P-{offer}-{index:02}", "TableAndFieldName": "InternetItems.Price", "RefID": offer,
                           "ValueActualFrom": start.isoformat(),
                           "PeriodValues": f'<Prices Value="{round(base * season)}"/>'})
    for service, price in (("SV1", 450), ("SV2", 1500)):
        prices.append({"ID": f"P-{service}", "TableAndFieldName": "Services.Price", "RefID": service,
                       "ValueActualFrom": "2020-01-01", "PeriodValues": f'<Prices Value="{price}"/>'})

    def day(offset):
        return (today + datetime.timedelta(days=offset)).isoformat()

    orders = [
        {"ID": "O1", "Key": "100001", "State": 5, "DateFrom": day(28), "DateTo": day(32), "RoomID": ["R1"],
         "Clients": ["client-anna"]},
        {"ID": "O2", "Key": "100002", "State": 5, "DateFrom": day(30), "DateTo": day(33), "RoomID": ["R7"],
         "Clients": ["client-boris"]},
        {"ID": "O3", "Key": "100003", "State": 1, "DateFrom": day(29), "DateTo": day(31), "RoomID": ["R2", "R3"]},
        {"ID": "O4", "Key": "100004", "State": 3, "DateFrom": day(30), "DateTo": day(31), "RoomID": ["R4"]},
    ]
    return {
        "dataBaseID": "DemoHotelBookingBase0001",
        "gen": {"WebApiKey": "demo-api-key", "UseCustomCurrencyString": True, "CustomCurrencyString": "EUR"},
        "generalValues": {"1": "Demo Hotel Ltd", "3": "+7 900 000-00-00", "28": "booking@demo-hotel.example",
                          "1007": "1,128,40,8,32,28,33,1073741824", "23": "1"},
        "tables": [
            {"name": "WebBooking", "records": [
                {"ID": "DE0DE0DE0DE0DE0DE0DE0DE0DE0DE0D0", "AuthMode": 1, "ReadyText": "Thank you! Your booking is taken",
                 "ViewShowLivingPrice": True}]},
            {"name": "Buildings", "records": [{"ID": "B1", "Name": "Main building"}]},
            {"name": "RoomTypes", "records": [{"ID": "T1", "Name": "Standard"}, {"ID": "T2", "Name": "Suite"}]},
            {"name": "Rooms", "records": rooms},
            {"name": "InternetItems", "records": [
                {"ID": "I1", "Name": "Standard double", "RoomTypeID": "T1", "Weight": 2, "MaxPlaceCount": 2,
                 "Description": "Two beds, city view", "Images": picture("#3b6fb6", "Standard double")},
                {"ID": "I7", "Name": "Suite 7", "RoomID": "R7", "Weight": 1, "MaxPlaceCount": 3,
                 "Description": "Sea view, balcony", "Images": picture("#2f8a6b", "Suite 7")},
                {"ID": "I8", "Name": "Suite 8", "RoomID": "R8", "Weight": 1, "MaxPlaceCount": 3,
                 "Description": "Sea view, balcony, fireplace", "Images": picture("#8a5a2f", "Suite 8")}]},
            {"name": "Services", "records": [
                {"ID": "SV1", "Name": "Breakfast", "PricePercentMode": 3, "MulToDays": 5},
                {"ID": "SV2", "Name": "Airport transfer", "PricePercentMode": 3, "MulToDays": 0}]},
            {"name": "InternetServices", "records": [
                {"ID": "IS1", "Name": "Breakfast", "ServiceID": "SV1", "MaxCount": 4, "Weight": 2},
                {"ID": "IS2", "Name": "Airport transfer", "ServiceID": "SV2", "Weight": 1}]},
            {"name": "Prices", "records": prices},
            {"name": "Clients", "records": [
                {"ID": "client-anna", "Name": "Anna Ivanova", "Phone": "+79001234567"},
                {"ID": "client-boris", "Name": "Boris Petrov", "Email": "boris@example.org"}]},
            {"name": "Orders", "records": orders},
        ],
    }


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "w", encoding="utf-8") as output:
        json.dump(hotel(datetime.date.today()), output, ensure_ascii=False, indent=1)
