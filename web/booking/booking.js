// The booking page: a guest chooses the dates and guests, the free offers, extras and contacts, and gets the
// order's key. It talks to the gateway's "/api/ACCOUNT/COMMAND" with JSON answers; the account is the folder
// of the page's address ("/booking/ACCOUNT/"), the language comes from its query ("?lang=en"), otherwise from
// the browser (Russian for a Russian browser). The page holds no key: the gateway serves a browser what a
// guest may do.
"use strict";

const TEXTS = {
  en: {
    title: "Booking", stayTitle: "Your stay", arrival: "Arrival", departure: "Departure", guests: "Guests",
    find: "Show free rooms", offersTitle: "Free rooms", noOffers: "Nothing is free for these dates. Please try other dates.",
    back: "Back", next: "Continue", servicesTitle: "Extras", noServices: "No extras are offered for this stay.",
    guestTitle: "Your contacts", name: "Name", phone: "Phone", email: "E-mail", notes: "Wishes", create: "Book",
    reviewTitle: "Check your booking", reviewHint: "The rooms are held for you. Confirm the booking to finish it.",
    confirm: "Confirm the booking", doneTitle: "Booked", orderKey: "Your booking number", again: "Book another stay",
    count: "Rooms", serviceCount: "Quantity", forStay: "for the stay", each: "each",
    nights: (n) => (n === 1 ? "1 night" : `${n} nights`), days: (n) => (n === 1 ? "1 day" : `${n} days`),
    guestsOf: (n) => (n === 1 ? "1 guest" : `${n} guests`),
    dates: "Dates", rooms: "Rooms", extras: "Extras", contacts: "Contacts", total: "Total", stayPrice: "Accommodation",
    badDates: "Please choose an arrival from today on and a departure after it.", chooseRoom: "Please choose at least one room.",
    needName: "Please enter your name.", needContact: "Please enter your phone or e-mail.",
    noAnswer: "The booking service does not answer. Please try again.", booked: "Thank you! Your booking is taken.",
  },
  ru: {
    title: "Бронирование", stayTitle: "Ваше проживание", arrival: "Заезд", departure: "Выезд", guests: "Гостей",
    find: "Показать свободные номера", offersTitle: "Свободные номера",
    noOffers: "На эти даты свободных номеров нет. Попробуйте другие даты.",
    back: "Назад", next: "Далее", servicesTitle: "Дополнительные услуги", noServices: "Для этого проживания услуг нет.",
    guestTitle: "Ваши контакты", name: "Имя", phone: "Телефон", email: "E-mail", notes: "Пожелания",
    create: "Забронировать", reviewTitle: "Проверьте бронирование",
    reviewHint: "Номера закреплены за вами. Подтвердите бронирование, чтобы завершить его.",
    confirm: "Подтвердить бронирование", doneTitle: "Забронировано", orderKey: "Номер вашего бронирования",
    again: "Забронировать ещё", count: "Номеров", serviceCount: "Количество", forStay: "за проживание", each: "за единицу",
    nights: (n) => `${n} ${plural(n, "ночь", "ночи", "ночей")}`, days: (n) => `${n} ${plural(n, "день", "дня", "дней")}`,
    guestsOf: (n) => `${n} ${plural(n, "гость", "гостя", "гостей")}`,
    dates: "Даты", rooms: "Номера", extras: "Услуги", contacts: "Контакты", total: "Итого", stayPrice: "Проживание",
    badDates: "Выберите заезд не раньше сегодняшнего дня и выезд после него.", chooseRoom: "Выберите хотя бы один номер.",
    needName: "Укажите ваше имя.", needContact: "Укажите телефон или e-mail.",
    noAnswer: "Сервис бронирования не отвечает. Попробуйте ещё раз.", booked: "Спасибо! Бронирование принято.",
  },
};

function plural(n, one, few, many) {
  const tens = n % 100;
  const units = n % 10;
  if (tens >= 11 && tens <= 14) return many;
  if (units === 1) return one;
  return units >= 2 && units <= 4 ? few : many;
}

const query = new URLSearchParams(location.search);
const account = decodeURIComponent(location.pathname.replace(/\/+$/, "").split("/").pop());
const lang = (query.get("lang") || navigator.language || "en").toLowerCase().startsWith("ru") ? "ru" : "en";
const T = TEXTS[lang];
const STEPS = ["stay", "offers", "details", "review", "done"];

// What the guest has chosen so far.
const state = { from: "", to: "", guests: 2, currency: "", offers: [], services: [], order: null };

const $ = (id) => document.getElementById(id);

// --- talking to the gateway -------------------------------------------------------------------------------

class BookingError extends Error {}

// One command of the account: its parameters as a form; the answer's "Result" object, or a BookingError with
// the worker's (or the gateway's) text.
async function ask(command, params) {
  const headers = { Accept: "application/json", "Content-Type": "application/x-www-form-urlencoded" };
  const address = `../../api/${encodeURIComponent(account)}/${command}?lang=${lang}`;
  let answer;
  try {
    const response = await fetch(address, { method: "POST", headers, body: new URLSearchParams(params) });
    answer = await response.json();
  } catch (error) {
    throw new BookingError(T.noAnswer);
  }
  if (answer.status === "INVALIDDATE") throw new BookingError(T.badDates);
  if (answer.status !== "OK") throw new BookingError(answer.status || T.noAnswer);
  const item = (answer.answer || []).find((line) => line && typeof line === "object" && line.Result);
  return item ? item.Result : {};
}

// The sub-knots NAME of the list KIND in a knot: knot[KIND][0][NAME], or none.
function listOf(knot, kind, name) {
  const lists = knot && knot[kind];
  return (lists && lists[0] && lists[0][name]) || [];
}

// --- showing ---------------------------------------------------------------------------------------------

function show(step) {
  for (const name of STEPS) $(`step-${name}`).hidden = name !== step;
  const reached = STEPS.indexOf(step);
  document.querySelectorAll(".progress li").forEach((li, index) => li.classList.toggle("reached", index <= reached));
  document.body.dataset.step = step;
  window.scrollTo(0, 0);
}

function showError(text) {
  $("error").textContent = text;
  $("error").hidden = !text;
  if (text) $("error").scrollIntoView({ block: "nearest" });
}

// Runs a step's work with its button disabled; a refusal is shown above the steps.
async function busy(button, work) {
  showError("");
  button.disabled = true;
  try {
    await work();
  } catch (error) {
    showError(error instanceof BookingError ? error.message : String(error));
    if (!(error instanceof BookingError)) console.error(error);
  } finally {
    button.disabled = false;
  }
}

function money(value) {
  const number = Number(value);
  const text = Number.isFinite(number) ? number.toLocaleString(lang === "ru" ? "ru-RU" : "en-GB") : String(value);
  return state.currency ? `${text} ${state.currency}` : text;
}

function shownDate(iso) {
  const [year, month, day] = iso.split("-").map(Number);
  return new Date(year, month - 1, day).toLocaleDateString(lang === "ru" ? "ru-RU" : "en-GB",
                                                           { day: "numeric", month: "long", year: "numeric" });
}

function nights() {
  return Math.round((Date.parse(state.to) - Date.parse(state.from)) / 86400000);
}

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  for (const child of children) node.append(child);
  return node;
}

// A select of 0..MAX, named for the test and the order's parameters.
function countSelect(name, max) {
  const select = element("select", { name });
  for (let n = 0; n <= max; ++n) select.append(element("option", { value: String(n) }, String(n)));
  return select;
}

// --- step 1: dates and guests ----------------------------------------------------------------------------

function isoDay(offset) {
  const day = new Date();
  day.setDate(day.getDate() + offset);
  return `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, "0")}-${String(day.getDate()).padStart(2, "0")}`;
}

async function findOffers() {
  state.from = $("date-from").value;
  state.to = $("date-to").value;
  state.guests = Math.max(1, parseInt($("guests").value, 10) || 1);
  if (!state.from || !state.to || state.to <= state.from) throw new BookingError(T.badDates);
  const result = await ask("GetAccessibleItems2", { date_from: state.from, date_to: state.to });
  state.currency = result.CurrSuffix || "";
  state.offers = listOf(result, "Items", "Item").filter((offer) => Number(offer.MaxCount) > 0);
  $("stay-summary").textContent =
    `${shownDate(state.from)} – ${shownDate(state.to)}, ${T.nights(nights())}, ${T.guestsOf(state.guests)}`;
  const list = $("offers");
  list.replaceChildren(...state.offers.map(offerCard));
  $("no-offers").hidden = state.offers.length > 0;
  $("to-details").hidden = state.offers.length === 0;
  show("offers");
}

function offerCard(offer) {
  const card = element("article", { class: "card offer", "data-id": offer.ID });
  const images = listOf(offer, "Images", "Image");
  if (images.length > 0) card.append(element("img", { src: images[0].Src, alt: offer.Name, loading: "lazy" }));
  const body = element("div", { class: "body" }, element("h3", {}, offer.Name));
  // The worker writes line breaks of descriptions as <br>; the page shows them as text lines.
  for (const text of [offer.Description, offer.FullDescription])
    if (text) body.append(element("p", {}, text.replace(/<br\s*\/?>/gi, "\n")));
  body.append(element("p", { class: "price" }, `${money(offer.Price)} ${T.forStay}`));
  body.append(element("label", {}, element("span", {}, T.count), countSelect(`item_${offer.ID}`, Number(offer.MaxCount))));
  card.append(body);
  return card;
}

// --- step 2: rooms chosen, then extras and contacts ------------------------------------------------------

function chosen(container, prefix) {
  const counts = {};
  container.querySelectorAll(`select[name^="${prefix}"]`).forEach((select) => {
    if (Number(select.value) > 0) counts[select.name.slice(prefix.length)] = Number(select.value);
  });
  return counts;
}

// The extras offered with the chosen rooms come from the cart of the first widget: period, rooms, fields.
async function loadServices() {
  const rooms = chosen($("offers"), "item_");
  if (Object.keys(rooms).length === 0) throw new BookingError(T.chooseRoom);
  let cart = (await ask("SetPeriod", { date_from: state.from, date_to: state.to })).Cart;
  const items = { cart };
  for (const [id, count] of Object.entries(rooms)) items[`Item_${id}`] = count;
  cart = (await ask("SetItems", items)).Cart;
  const fields = await ask("GetCartFields", { cart });
  state.services = listOf(fields, "Services", "Service");
  $("services").replaceChildren(...state.services.map(serviceCard));
  $("no-services").hidden = state.services.length > 0;
  show("details");
}

function serviceCard(service) {
  const card = element("article", { class: "card service", "data-id": service.ID });
  const body = element("div", { class: "body" }, element("h3", {}, service.Name));
  if (service.Description) body.append(element("p", {}, service.Description.replace(/<br\s*\/?>/gi, "\n")));
  // A service priced per day is counted for each day of the stay ("Days").
  const days = Number(service.Days) > 1 ? ` × ${T.days(Number(service.Days))}` : "";
  if (service.Price !== undefined)
    body.append(element("p", { class: "price" }, `${money(service.Price)} ${T.each}${days}`));
  const max = service.MaxCount !== undefined ? Number(service.MaxCount) : 10;
  body.append(element("label", {}, element("span", {}, T.serviceCount), countSelect(`service_${service.ID}`, max)));
  card.append(body);
  return card;
}

// --- step 3: the temporary order -------------------------------------------------------------------------

async function createOrder() {
  const name = $("client-name").value.trim();
  const phone = $("client-phone").value.trim();
  const email = $("client-email").value.trim();
  if (!name) throw new BookingError(T.needName);
  if (!phone && !email) throw new BookingError(T.needContact);
  const rooms = chosen($("offers"), "item_");
  const extras = chosen($("services"), "service_");
  const params = { date_from: state.from, date_to: state.to, places: state.guests, client_name: name };
  if (phone) params.client_phone = phone;
  if (email) params.client_email = email;
  if ($("notes").value.trim()) params.notes = $("notes").value.trim();
  for (const [id, count] of Object.entries(rooms)) params[`item_${id}`] = count;
  for (const [id, count] of Object.entries(extras)) params[`service_${id}`] = count;
  const result = await ask("CreateTemporaryOrder2", params);
  const info = (result.CartInfo && result.CartInfo[0]) || {};
  state.order = { id: info.CreatedOrder, key: info.CreatedOrderKey, info, rooms, extras, name, phone, email };
  showReview();
}

function showReview() {
  const { info, rooms, extras, name, phone, email } = state.order;
  const nameOf = (list, id) => (list.find((entry) => entry.ID === id) || { Name: id }).Name;
  const lines = (counts, list) => Object.entries(counts).map(([id, count]) => `${nameOf(list, id)} × ${count}`).join(", ");
  const rows = [
    [T.dates, `${shownDate(state.from)} – ${shownDate(state.to)}, ${T.guestsOf(state.guests)}`],
    [T.rooms, lines(rooms, state.offers)],
  ];
  if (Object.keys(extras).length > 0) rows.push([T.extras, lines(extras, state.services)]);
  rows.push([T.contacts, [name, phone, email].filter(Boolean).join(", ")]);
  if (info.LivingPrice !== undefined) rows.push([T.stayPrice, money(info.LivingPrice)]);
  if (info.TotalPrice !== undefined) rows.push([T.total, money(info.TotalPrice)]);
  $("review").replaceChildren(...rows.flatMap(([title, text]) => [
    element("dt", {}, title), element("dd", title === T.total ? { class: "total", id: "total" } : {}, text)]));
  show("review");
}

// --- step 4: confirmation and the order's key -------------------------------------------------------------

async function confirmOrder() {
  const result = await ask("ConfirmOrder2", { order: state.order.id });
  $("ready-text").textContent = result.ReadyText || T.booked;
  $("order-key").textContent = state.order.key || "";
  show("done");
}

// --- start -----------------------------------------------------------------------------------------------

function start() {
  document.documentElement.lang = lang;
  document.querySelectorAll("[data-text]").forEach((node) => {
    node.textContent = T[node.dataset.text];
  });
  document.title = T.title;
  $("date-from").value = isoDay(1);
  $("date-to").value = isoDay(3);
  $("date-from").min = isoDay(0);
  $("date-to").min = isoDay(1);
  $("stay-form").addEventListener("submit", (event) => {
    event.preventDefault();
    busy($("find"), findOffers);
  });
  $("to-details").addEventListener("click", () => busy($("to-details"), loadServices));
  $("guest-form").addEventListener("submit", (event) => {
    event.preventDefault();
    busy($("create"), createOrder);
  });
  $("confirm").addEventListener("click", () => busy($("confirm"), confirmOrder));
  $("again").addEventListener("click", () => {
    showError("");
    show("stay");
  });
  document.querySelectorAll("[data-back]").forEach((button) => button.addEventListener("click", () => {
    showError("");
    show(button.dataset.back);
  }));
  show("stay");
}

start();
