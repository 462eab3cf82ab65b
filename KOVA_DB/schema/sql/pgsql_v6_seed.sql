-- Seed rows of a multi-network database on a PostgreSQL server: the version row only;
-- each network receives its own rows when it is added.
INSERT INTO DbVersion (versionId, appVersion, updateContent, updateSql, updateDate) VALUES (6, '6', '同一路网文件或数据库可以保存多个路网', '', '20230202');
