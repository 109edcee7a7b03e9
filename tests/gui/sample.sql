-- The table of the sample form's grid.
CREATE TABLE "DEMO.DB" (ID INTEGER PRIMARY KEY, Name VARCHAR(20), DateField DATE);
INSERT INTO "DEMO.DB" VALUES
  (1, 'Anna', '2024-01-05'), (2, 'Bert', '2024-02-10'), (3, 'Cleo', '2024-03-15'), (4, 'Dora', '2024-04-20'),
  (5, 'Emil', '2024-05-25'), (6, 'Fritz', '2024-06-30'), (7, 'Greta', '2024-07-04'), (8, 'Hanna', '2024-08-08');
