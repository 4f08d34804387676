/*
 * Registers the product's modules in one fixed sequence by calling AModules.Add once per module.
 * Each call passes 0 or another module's code first, then the module's own code, a number, the
 * icon index, a name, a description, a key string and, where given, options and a table variable.
 * Where a module depends on another, NeedModule is chained on the result of Add and names the
 * needed module by its code. That needed module is not always the one passed first, and it may be
 * registered further down the list.
 */
#include "unModuleList.h"

#include "unDomainTableVars.h"
#include "unModuleCodes.h"

namespace nuvra {

namespace {

using enum TModuleOption;

// The worker presents no module icons.
constexpr int cNoImage = -1;

}  // namespace

// The calls run in list order, so moving or inserting one changes the sequence the modules are
// registered in. Calls that end after the description or the key string use Add's defaults for the
// remaining arguments.
void RegisterDomainModules(TModuleDescriptors& AModules) {
  // Partners is a top-level entry (first argument 0) with PartnersTable. The partner calculations
  // entry further down passes its code first and also needs it.
  AModules.Add(0, cPartnersModule, 750, cNoImage, "Партнеры",
               "Учет партнеров: агентов, собственников и других лиц и организаций, с которыми ведутся "
               "взаиморасчеты.",
               "", {}, &PartnersTable);
  // Services is one of four entries flagged moRecommended, together with clients, cashbox and file
  // server.
  AModules.Add(0, cServicesModule, 280, cNoImage, "Услуги и товары",
               "Справочник услуг и товаров, которые добавляются в заказы или продаются отдельно.", "services",
               {moRecommended}, &ServicesTable);
  // Depot passes services as its first argument and repeats it in NeedModule. It shares the number
  // 290 with the service orders entry.
  AModules
      .Add(cServicesModule, cDepotModule, 290, cNoImage, "Склад",
           "Складской учет товаров: поступления, списания и остатки.", "depot", {}, &DepotInstsTable)
      .NeedModule(cServicesModule);
  AModules.Add(0, cClientsModule, 100, cNoImage, "Клиенты",
               "Ведение базы клиентов с контактными данными, документами и историей заказов.", "clients",
               {moRecommended}, &ClientsTable);
  // Organisations and foreigners pass neither options nor a table, so both are left to Add's
  // defaults.
  AModules.Add(0, cCompanyPersonsModule, 104, cNoImage, "Организации",
               "Клиенты-организации с реквизитами и контактными лицами.", "companypersons");
  AModules.Add(0, cForeignersModule, 106, cNoImage, "Иностранцы",
               "Учет иностранных граждан: миграционные документы и сведения для постановки на учет.", "foreign");
  AModules.Add(0, cPassportScannerModule, 1040, cNoImage, "Сканер документов, удостоверяющих личность",
               "Заполнение данных клиента сканированием паспорта и других документов, удостоверяющих личность.",
               "passportscanner");
  // BSO is the only entry flagged moDeprecatedModule, yet it still links BSOTable.
  AModules.Add(0, cBSOModule, 395, cNoImage, "БСО",
               "Бланки строгой отчетности для оформления оплат без кассового аппарата.", "", {moDeprecatedModule},
               &BSOTable);
  AModules.Add(0, cSalaryModule, 730, cNoImage, "Расчет зарплат",
               "Начисление зарплаты сотрудникам по заданным ставкам и правилам.", "salary", {}, &SalaryTable);
  // Partner calculations sit under partners and need partners, which is registered first in the
  // list.
  AModules
      .Add(cPartnersModule, cPartnerCalcsModule, 752, cNoImage, "Расчеты с партнерами",
           "Расчет вознаграждений партнеров и взаиморасчеты с ними.", "partnercalcs", {}, &PartnerCalcsTable)
      .NeedModule(cPartnersModule);
  AModules.Add(0, cCPOSModule, 390, cNoImage, "Терминалы эквайринга",
               "Прием оплат банковскими картами через терминалы эквайринга.", "", {}, &CPOSChecksTable);
  AModules.Add(0, cCashRegistersModule, 380, cNoImage, "Кассовые аппараты",
               "Печать кассовых чеков на подключенных кассовых аппаратах.", "cashregister");
  // Loyalty cards are top level but need the cashbox module, whose own Add comes only at the next
  // call. The needed module is referred to by its code before it is registered. The number 890 is
  // also used by the webhooks entry.
  AModules
      .Add(0, cLoyaltyModule, 890, cNoImage, "Карты лояльности",
           "Выпуск карт лояльности, начисление и списание бонусов.", "loyaltycards", {}, &LoyaltyCardsTable)
      .NeedModule(cCashboxModule);
  // Cashbox comes after loyalty, which already needs it. It is then the first argument of
  // reconciliation, bank import and budget.
  AModules.Add(0, cCashboxModule, 350, cNoImage, "Касса", "Учет поступлений и расходов денежных средств по кассам.",
               "cashbox", {moRecommended}, &CashboxTable);
  AModules
      .Add(cCashboxModule, cCashboxExamModule, 355, cNoImage, "Сверка",
           "Сверка остатков денежных средств в кассах с фактическими.", "cashboxexam")
      .NeedModule(cCashboxModule);
  // Client balances pass the clients module first but need cashbox, so the needed module is not
  // the one passed first.
  AModules
      .Add(cClientsModule, cClientBalancesModule, 102, cNoImage, "Личные кассы клиентов",
           "Учет авансов и остатков денежных средств на личных счетах клиентов.", "clientbalance")
      .NeedModule(cCashboxModule);
  // Bank payments import sits under cashbox and needs it, and it links no table.
  AModules
      .Add(cCashboxModule, cBankPaymentsImportModule, 370, cNoImage, "Импорт реестра платежей из банка",
           "Загрузка платежей из банковской выписки в кассу.", "")
      .NeedModule(cCashboxModule);
  // Budget, under cashbox, is the last of the four entries that need the cashbox module.
  AModules
      .Add(cCashboxModule, cBudgetModule, 360, cNoImage, "Бюджет",
           "Планирование поступлений и расходов по статьям бюджета.", "budget", {}, &BudgetTable)
      .NeedModule(cCashboxModule);
  AModules.Add(0, cExpensesModule, 150, cNoImage, "Расходы",
               "Учет расходов по объектам и статьям, в том числе регулярных.", "");
  AModules.Add(0, cAdvertisingCampaignsModule, 755, cNoImage, "Рекламные кампании",
               "Учет рекламных кампаний, их расходов и привлеченных ими заказов.", "", {}, &AdvertisingCampaignsTable);
  AModules.Add(0, cPromoutersModule, 760, cNoImage, "Агенты",
               "Учет агентов, привлекающих клиентов, и их вознаграждений.", "promouters", {}, &PromoutersTable);
  AModules.Add(0, cPromoCodesModule, 880, cNoImage, "Промокоды",
               "Ведение списка промокодов, которые предоставляют скидки на заказы. Автоматическая генерация "
               "промокодов по заданным правилам.",
               "promocodes", {}, &PromoCodesTable);
  AModules.Add(0, cWebBookingModule, 900, cNoImage, "Бронирование на сайте",
               "Онлайн-бронирование на сайте: выбор свободных номеров, расчет стоимости и создание заказов.",
               "webbooking", {}, &InternetItemsTable);
  // Web payments sit under web booking and need it. Web booking itself links InternetItemsTable
  // rather than a table named after it.
  AModules
      .Add(cWebBookingModule, cWebPaymentsModule, 901, cNoImage, "Прием платежей на сайте",
           "Оплата заказов на сайте через платежные системы.", "webbookingpay")
      .NeedModule(cWebBookingModule);
  AModules.Add(0, cCleaningModule, 500, cNoImage, "Уборка", "Планирование уборок и контроль их выполнения.", "", {},
               &CleaningTable);
  AModules.Add(0, cOwnCompaniesModule, 470, cNoImage, "Множество собственных организаций",
               "Ведение нескольких собственных организаций с разными реквизитами.", "owncompanies", {},
               &OwnCompaniesTable);
  // The filials code is registered with BuildingsTable.
  AModules.Add(0, cFilialsModule, 480, cNoImage, "Зоны", "Разделение объектов размещения по зданиям и зонам.", "", {},
               &BuildingsTable);
  // Service orders sit under services and need services. The entry links no table and shares 290
  // with depot.
  AModules
      .Add(cServicesModule, cServiceOrdersModule, 290, cNoImage, "Заказы на услуги и товары",
           "Заказы, состоящие только из услуг и товаров, без проживания.", "")
      .NeedModule(cServicesModule);
  // Hourly, monthly, deposits and prolongation entries add order features without a table of their
  // own.
  AModules.Add(0, cHourlyOrdersModule, 240, cNoImage, "Почасовые заказы", "Заказы с почасовой оплатой проживания.", "");
  AModules.Add(0, cMonthlyOrdersModule, 242, cNoImage, "Помесячные заказы", "Заказы с помесячной оплатой проживания.",
               "");
  AModules.Add(0, cDepositsModule, 250, cNoImage, "Залоги", "Учет залогов, принятых от клиентов, и их возврата.", "");
  AModules.Add(0, cOrdersProlongModule, 970, cNoImage, "Автоматическое продление заказов",
               "Продление заказов, срок которых истек, пока они не будут закрыты.", "ordersprolong");
  AModules.Add(0, cAgreementsModule, 458, cNoImage, "Договоры", "Оформление и учет договоров с клиентами.", "", {},
               &AgreementsTable);
  AModules.Add(0, cInvoicesModule, 460, cNoImage, "Счета", "Выставление и учет счетов на оплату.", "invoices", {},
               &InvoicesTable);
  AModules.Add(0, cTasksModule, 50, cNoImage, "Задания",
               "Постановка заданий сотрудникам, в том числе автоматически по заданным правилам.", "tasks", {},
               &TasksTable);
  AModules.Add(0, cWorkScheduleModule, 725, cNoImage, "График работы персонала",
               "Планирование смен и графика работы сотрудников.", "", {}, &EmployeeWorkScheduleTable);
  AModules.Add(0, cDocumentLimitsWatchModule, 1050, cNoImage, "Контроль сроков действия документов",
               "Контроль сроков действия документов клиентов и предупреждение об их окончании.", "documentlimitswatch");
  // File server is recommended and links FileServerFilesTable.
  AModules.Add(0, cFileServerModule, 1002, cNoImage, "Файлы на сервере",
               "Хранение прикрепленных к записям файлов на файловом сервере.", "fileserver", {moRecommended},
               &FileServerFilesTable);
  // Messages link MoiZvonkiSMSTasksTable, and the phone calls entry below links
  // MoiZvonkiCallListTable.
  AModules.Add(0, cMessagesModule, 800, cNoImage, "Рассылка сообщений",
               "Отправка SMS и сообщений в мессенджерах, в том числе автоматически по заданным правилам.", "sms", {},
               &MoiZvonkiSMSTasksTable);
  AModules.Add(0, cEmailModule, 850, cNoImage, "Рассылка E-mail",
               "Отправка писем по электронной почте, в том числе автоматически по заданным правилам.", "email", {},
               &EmailSentTable);
  AModules.Add(0, cQRCodeScannerModule, 542, cNoImage, "Сканер QR-кода", "Проверка заказов по QR-коду при входе.", "");
  AModules.Add(0, cPhoneCallsModule, 790, cNoImage, "Звонки",
               "Учет телефонных звонков и их связь с клиентами и заказами.", "phone", {}, &MoiZvonkiCallListTable);
  AModules.Add(0, cWebHooksModule, 890, cNoImage, "Нотификации WebHook",
               "Вызов заданных веб-адресов при событиях в базе данных.", "webhooks", {}, &WebHooksTable);
  // Acts are the last entry. A new module added after it comes last in the sequence.
  AModules.Add(0, cActsModule, 462, cNoImage, "Акты", "Оформление и учет актов выполненных работ.", "", {}, &ActsTable);
}

}  // namespace nuvra
