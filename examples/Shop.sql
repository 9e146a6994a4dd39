-- The example database examples/Shop.sqlite is made from this file:
--
--   rm -f examples/Shop.sqlite && sqlite3 examples/Shop.sqlite < examples/Shop.sql
--
-- (qv_test_office's ExampleDatabase test checks that the committed file holds
-- what this file makes; QV_UPDATE_GOLDEN=1 makes it again.) A small shop:
-- customers, products and orders, a query of the orders with their
-- customers, and a form (with its module) and a report kept as the text
-- Access's SaveAsText writes, in the table where Access keeps them. Types
-- are written as Access's own DDL spells them, so DAO and ADOX read
-- Access's type codes.

CREATE TABLE Customers (
    CustomerID INTEGER PRIMARY KEY,
    CompanyName TEXT(40) NOT NULL,
    City TEXT(15),
    Notes MEMO
);

CREATE TABLE Products (
    ProductID COUNTER PRIMARY KEY,
    ProductName TEXT(40) NOT NULL,
    UnitPrice CURRENCY,
    Discontinued YESNO
);

CREATE TABLE Orders (
    OrderID INTEGER PRIMARY KEY,
    CustomerID LONG NOT NULL REFERENCES Customers (CustomerID),
    ProductID LONG NOT NULL REFERENCES Products (ProductID),
    Quantity SHORT,
    OrderDate DATETIME
);

CREATE VIEW OrderList AS
    SELECT Orders.OrderID, Customers.CompanyName, Products.ProductName, Orders.Quantity,
           Orders.Quantity * Products.UnitPrice AS Amount
    FROM Orders
    JOIN Customers ON Customers.CustomerID = Orders.CustomerID
    JOIN Products ON Products.ProductID = Orders.ProductID;

INSERT INTO Customers (CustomerID, CompanyName, City) VALUES
    (1, 'Alder Books', 'Bergen'),
    (2, 'Birch & Co', 'Lund');
INSERT INTO Products (ProductID, ProductName, UnitPrice, Discontinued) VALUES
    (1, 'Notebook', 2.5, 0),
    (2, 'Fountain pen', 18, 0);
INSERT INTO Orders (OrderID, CustomerID, ProductID, Quantity, OrderDate) VALUES
    (1, 1, 1, 40, '2026-01-05'),
    (2, 2, 2, 3, '2026-01-06');

-- Forms (Type 2) and reports (Type 3) as SaveAsText writes them, with CRLF
-- line ends.
CREATE TABLE MSysAccessObjects (
    Type INTEGER NOT NULL,
    Name TEXT NOT NULL COLLATE NOCASE,
    Text TEXT NOT NULL,
    PRIMARY KEY (Type, Name)
);

INSERT INTO MSysAccessObjects (Type, Name, Text) VALUES (2, 'frmOrders', replace(
'Version =20
VersionRequired =20
Begin Form
    Width =5760
    Caption ="Orders"
    RecordSource ="OrderList"
    HasModule =NotDefault
    Begin Section
        Height =1800
        Name ="Detail"
        Begin
            Begin Label
                Left =120
                Top =120
                Width =1200
                Height =240
                Name ="lblCompany"
                Caption ="Customer"
            End
            Begin TextBox
                Left =1440
                Top =120
                Width =2880
                Height =240
                Name ="txtCompanyName"
                ControlSource ="CompanyName"
            End
            Begin ComboBox
                Left =1440
                Top =480
                Width =2880
                Height =240
                Name ="cboProduct"
                RowSource ="SELECT ProductName FROM Products"
            End
            Begin TextBox
                Left =1440
                Top =840
                Width =1200
                Height =240
                Name ="txtQuantity"
                ControlSource ="Quantity"
            End
            Begin CommandButton
                Left =4440
                Top =1320
                Width =1200
                Height =360
                Name ="cmdClose"
                Caption ="Close"
            End
        End
    End
End
CodeBehindForm
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Compare Database
Option Explicit

Private Sub cmdClose_Click()
    DoCmd.Close acForm, Me.Name
End Sub
', char(10), char(13) || char(10)));

INSERT INTO MSysAccessObjects (Type, Name, Text) VALUES (3, 'rptCustomers', replace(
'Version =20
VersionRequired =20
Begin Report
    Width =9360
    Caption ="Customers"
    RecordSource ="Customers"
    Begin PageHeader
        Height =480
        Name ="PageHeaderSection"
        Begin
            Begin Label
                Left =120
                Top =60
                Width =3600
                Height =360
                Name ="lblTitle"
                Caption ="Our customers"
            End
        End
    End
    Begin Section
        Height =360
        Name ="Detail"
        Begin
            Begin TextBox
                Left =120
                Width =3600
                Height =240
                Name ="txtCompanyName"
                ControlSource ="CompanyName"
            End
            Begin TextBox
                Left =3840
                Width =2160
                Height =240
                Name ="txtCity"
                ControlSource ="City"
            End
        End
    End
End
', char(10), char(13) || char(10)));
